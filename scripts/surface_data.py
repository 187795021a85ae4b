#!/usr/bin/env python3
"""Measured points for the surface fits' tests: each surface at known
coefficients on a grid of points, perturbed by a fixed, deterministic
amount (no randomness), written as CSV x,y,z. The same points serve the
high-precision reference fits of scripts/exact-minima.py, which imports
this module.

    python3 scripts/surface_data.py OUTPUT_DIRECTORY
    python3 scripts/surface_data.py --grid N OUTPUT_DIRECTORY

writes paraboloid.csv and test3d2.csv there; with --grid, the same surfaces
on an N × N grid of their ranges as paraboloid-N.csv and test3d2-N.csv
(1024 gives the million points of the large fits' benchmark).
"""
import math
import pathlib
import sys


def paraboloid(c, x, y):
    return ((((c[0] * x * x + c[1] * y * y) + c[2] * x * y) + c[3] * x) + c[4] * y) + c[5]


def test3d2(c, x, y):
    a = c[1] * x * x + c[3] * y * y - c[2] * c[2]
    b = (x + x) * (c[5] * y + c[2] * c[2])
    return c[0] / (a * a + c[4] + b * b)


# Each surface: its formula, the coefficients the points come from, the
# grid (nx, ny, x range, y range) and the perturbation of point k, added to
# z or, for Test3D2, relative to it. Test3D2's coefficients have c1 = 1: with
# c1 fixed there, the others are determined.
SURFACES = {
    "paraboloid": (paraboloid, [1.5, -0.5, 0.25, 2.0, -1.0, 0.5], (11, 9, (-1.0, 1.0), (-1.0, 1.0)),
                   lambda k, z: z + 0.01 * math.sin(7 * k)),
    "test3d2": (test3d2, [1.0, 0.9, 0.6, 1.1, 0.15, 0.8], (13, 11, (-1.5, 1.5), (-1.0, 1.2)),
                lambda k, z: z * (1 + 0.002 * math.sin(5 * k))),
}


def points(name, size=None):
    """The (x, y, z) of a surface's points, as the doubles the CSV holds;
    size, if given, replaces the grid's counts with size × size."""
    formula, c, (nx, ny, (x0, x1), (y0, y1)), perturb = SURFACES[name]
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
