"""The models' cases for the high-precision scripts: each model folder's
exact_minimum.py (curves/<model>/, surfaces/<model>/), loaded as a module
and named by its folder. exact-minima.py and surface_data.py take every
model from here, in the folders' order by name."""
import importlib.util
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent


def load(family):
    """The cases of one family ("curves" or "surfaces"): (folder, module)."""
    cases = []
    for path in sorted((ROOT / family).glob("*/exact_minimum.py")):
        spec = importlib.util.spec_from_file_location(f"{family}_{path.parent.name}", path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        cases.append((path.parent, module))
    return cases
