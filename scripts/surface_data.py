#!/usr/bin/env python3
"""Measured points for the surface fits' tests: each surface at known
coefficients on a grid of points, perturbed by a fixed, deterministic
amount (no randomness), written as CSV x,y,z. The same points serve the
high-precision reference fits of scripts/exact-minima.py, which imports
this module.

    python3 scripts/surface_data.py OUTPUT_DIRECTORY
    python3 scripts/surface_data.py --grid N OUTPUT_DIRECTORY

writes <surface>.csv there for every surface's folder (paraboloid.csv, ...);
with --grid, the same surfaces on an N × N grid of their ranges as
<surface>-N.csv
(1024 gives the million points of the large fits' benchmark).
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import model_cases  # noqa: E402

# Each surface, by its folder's name: its formula, the coefficients the
# points come from, the grid and the perturbation, from its folder's
# exact_minimum.py.
SURFACES = {folder.name: case for folder, case in model_cases.load("surfaces")}


def points(name, size=None):
    """The (x, y, z) of a surface's points, as the doubles the CSV holds;
    size, if given, replaces the grid's counts with size × size."""
    case = SURFACES[name]
    formula, c, (nx, ny, (x0, x1), (y0, y1)), perturb = case.formula, case.COEFFICIENTS, case.GRID, case.perturb
    if size:
        nx = ny = size
    result = []
    for j in range(ny):
        for i in range(nx):
            x = x0 + (x1 - x0) * i / (nx - 1)
            y = y0 + (y1 - y0) * j / (ny - 1)
            result.append((x, y, perturb(len(result), formula(c, x, y))))
    return result


def write(directory, size=None):
    directory = pathlib.Path(directory)
    directory.mkdir(parents=True, exist_ok=True)
    for name in SURFACES:
        with open(directory / (f"{name}-{size}.csv" if size else f"{name}.csv"), "w") as out:
            out.write("x,y,z\n")
            # repr of a float is the shortest text that reads back as it.
            out.writelines(f"{x!r},{y!r},{z!r}\n" for x, y, z in points(name, size))


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--grid":
        write(sys.argv[3], int(sys.argv[2]))
    elif len(sys.argv) == 2:
        write(sys.argv[1])
    else:
        sys.exit("usage: surface_data.py [--grid N] OUTPUT_DIRECTORY")
