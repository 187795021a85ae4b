"""The paraboloid's case for scripts/exact-minima.py and the points
scripts/surface_data.py generates for its fit tests: its formula (in
doubles for the points; with its derivatives by c1 ... c6 for the exact
fit), the coefficients the points come from, their grid (nx, ny, x range,
y range) and the fixed perturbation of point k, added to z."""
import math

PREFIX = "Paraboloid"
COEFFICIENTS = [1.5, -0.5, 0.25, 2.0, -1.0, 0.5]
GRID = (11, 9, (-1.0, 1.0), (-1.0, 1.0))
FIXED = {}  # coefficients held fixed (index: value), as the fit is told with --fix
# The sigmas of the weighted fit of the same points, a cycle over them.
WEIGHTED = ["0.01", "0.02", "0.005"]
NEAR = [1.5, -0.5, 0.25, 2, -1, 0.5]


def formula(c, x, y):
    return ((((c[0] * x * x + c[1] * y * y) + c[2] * x * y) + c[3] * x) + c[4] * y) + c[5]


def perturb(k, z):
    return z + 0.01 * math.sin(7 * k)


def model(c, point):
    x, y = point
    return formula(c, x, y), [x * x, y * y, x * y, x, y, 1]
