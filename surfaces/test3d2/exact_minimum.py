"""Test3D2's case for scripts/exact-minima.py and the points
scripts/surface_data.py generates for its fit tests: its formula (in
doubles for the points; with its derivatives by c2 ... c6 for the exact
fit), the coefficients the points come from, their grid (nx, ny, x range,
y range) and the fixed perturbation of point k, relative to z. The
coefficients have c1 = 1: with c1 fixed there, the others are determined
(c1 alone scales the surface, which the others can partly do too)."""
import math

PREFIX = "Test3D2"
COEFFICIENTS = [1.0, 0.9, 0.6, 1.1, 0.15, 0.8]
GRID = (13, 11, (-1.5, 1.5), (-1.0, 1.2))
FIXED = {0: 1}  # coefficients held fixed (index: value), as the fit is told with --fix
# The sigmas of the weighted fit of the same points, a cycle over them.
WEIGHTED = ["0.001", "0.003", "0.002", "0.004"]
NEAR = [0.9, 0.6, 1.1, 0.15, 0.8]


def formula(c, x, y):
    a = c[1] * x * x + c[3] * y * y - c[2] * c[2]
    b = (x + x) * (c[5] * y + c[2] * c[2])
    return c[0] / (a * a + c[4] + b * b)


def perturb(k, z):
    return z * (1 + 0.002 * math.sin(5 * k))


def model(c, point):
    """With c1 fixed at 1: the value and the derivatives by c2 ... c6."""
    x, y = point
    a = c[1] * x * x + c[3] * y * y - c[2] * c[2]
    b = 2 * x * (c[5] * y + c[2] * c[2])
    d = a * a + c[4] + b * b
    z = c[0] / d
    by = lambda dd: -c[0] / d**2 * dd  # noqa: E731
    return z, [by(2 * a * x * x), by(2 * a * (-2 * c[2]) + 2 * b * (4 * x * c[2])), by(2 * a * y * y), by(1),
               by(2 * b * (2 * x * y))]
