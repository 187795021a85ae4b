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


def read_curve_data(path):
    """A curve's published data file (t,y rows, # comments) as the doubles
    the fitter reads, in mpmath numbers: (t, y)."""
    import mpmath as mp  # only the high-precision scripts read data

    t, y = [], []
    for line in path.read_text().splitlines():
        line = line.strip()
        if not line or line.startswith("#") or line == "t,y":
            continue
        a, b = line.split(",")
        t.append(mp.mpf(float(a)))
        y.append(mp.mpf(float(b)))
    return t, y
