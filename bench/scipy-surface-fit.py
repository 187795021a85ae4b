#!/usr/bin/python3
"""The anchor a user would reach for: SciPy's least_squares (its defaults:
trust-region reflective, a 2-point Jacobian) fitting a surface to the same
points the benchmarks fit, from the same start. Prints one line per fit:

    MODEL SECONDS EVALUATIONS SUM_OF_SQUARES

(the median time of three runs). Needs Debian's python3-scipy. METHOD,
if given, is least_squares' method instead of its default ("lm":
MINPACK's Levenberg-Marquardt, with the same 2-point differences).

    python3 bench/scipy-surface-fit.py MODEL FILE C1 C2 C3 C4 C5 C6 [METHOD]
"""
import pathlib
import statistics
import sys
import time

import numpy as np
from scipy.optimize import least_squares

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "scripts"))
import model_cases  # noqa: E402

# Each surface's formula as its folder's exact_minimum.py writes it in
# doubles, left to right as the model evaluates it, by the model's prefix.
FORMULAS = {case.PREFIX: case.formula for _, case in model_cases.load("surfaces")}


def main():
    model, path, start = sys.argv[1], sys.argv[2], [float(v) for v in sys.argv[3:9]]
    method = sys.argv[9] if len(sys.argv) > 9 else "trf"
    x, y, z = np.loadtxt(path, delimiter=",", skiprows=1, unpack=True)
    formula = FORMULAS[model]
    times = []
    for _ in range(3):
        began = time.perf_counter()
        result = least_squares(lambda c: formula(c, x, y) - z, start, method=method)
        times.append(time.perf_counter() - began)
    print(model, f"{statistics.median(times):.3f}", result.nfev, f"{2 * result.cost:.12g}")


main()
