#!/usr/bin/python3
"""The anchor a user would reach for: SciPy's least_squares (its defaults:
trust-region reflective, a 2-point Jacobian) fitting a surface to the same
points the benchmarks fit, from the same start. Prints one line per fit:

    MODEL SECONDS EVALUATIONS SUM_OF_SQUARES

(the median time of three runs). Needs Debian's python3-scipy.

    python3 bench/scipy-surface-fit.py MODEL FILE C1 C2 C3 C4 C5 C6
"""
import statistics
import sys
import time

import numpy as np
from scipy.optimize import least_squares

FORMULAS = {
    # As the models evaluate them, left to right.
    "Paraboloid": lambda c, x, y: ((((c[0] * x * x + c[1] * y * y) + c[2] * x * y) + c[3] * x) + c[4] * y) + c[5],
    "Test3D2": lambda c, x, y: c[0] / ((c[1] * x * x + c[3] * y * y - c[2] * c[2]) ** 2 + c[4]
                                       + ((x + x) * (c[5] * y + c[2] * c[2])) ** 2),
}


def main():
    model, path, start = sys.argv[1], sys.argv[2], [float(v) for v in sys.argv[3:9]]
    x, y, z = np.loadtxt(path, delimiter=",", skiprows=1, unpack=True)
    formula = FORMULAS[model]
    times = []
    for _ in range(3):
        began = time.perf_counter()
        result = least_squares(lambda c: formula(c, x, y) - z, start)
        times.append(time.perf_counter() - began)
    print(model, f"{statistics.median(times):.3f}", result.nfev, f"{2 * result.cost:.12g}")


main()
