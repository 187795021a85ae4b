#!/usr/bin/env python3
"""The local minima the curves' descriptions list, checked in 50-digit
arithmetic (mpmath): from each point of its folder's exact_minimum.py
LOCAL_MINIMA (where the fits from random starts ended), Newton's method on
the gradient of the sum of squares S, with the analytic first derivatives
of the case and the Hessian by central differences of that gradient,
until the step is below 1e-35 relative; then S, the largest |∂S/∂x_j| and
the Hessian's least and largest eigenvalues. A local minimum is a point
where the gradient vanishes and the Hessian is positive definite; S to six
digits is what the model's description lists. It shares no code with the
fitter. The data are the doubles the fitter reads.

    python3 scripts/local-minima.py          (apt-get install python3-mpmath)

With --rows it prints only "<prefix> <S to six digits>" a minimum, the
rows the LocalMinimaTable test finds in the models' descriptions. The
exit status is 1 if a listed point is not a strict local minimum.
"""
import pathlib
import sys

import mpmath as mp

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import model_cases  # noqa: E402
from model_cases import read_curve_data as read  # noqa: E402

mp.mp.dps = 50


def gradient(model, t, y, x):
    """∂S/∂x and S, S = Σ (f(x, t_i) − y_i)²."""
    g, s = [mp.mpf(0)] * len(x), mp.mpf(0)
    for ti, yi in zip(t, y):
        value, grad = model(x, ti)
        r = value - yi
        s += r * r
        g = [gk + 2 * r * dk for gk, dk in zip(g, grad)]
    return g, s


def hessian(model, t, y, x):
    """Central differences of the analytic gradient, a step of 1e-22 of
    each parameter's scale: truncation near 1e-44, rounding near 1e-28."""
    n, h = len(x), mp.mpf(10) ** -22
    rows = mp.matrix(n, n)
    for k in range(n):
        step = h * max(abs(x[k]), 1)
        plus, minus = list(x), list(x)
        plus[k] += step
        minus[k] -= step
        gp, _ = gradient(model, t, y, plus)
        gm, _ = gradient(model, t, y, minus)
        for j in range(n):
            rows[j, k] = (gp[j] - gm[j]) / (2 * step)
    return (rows + rows.T) / 2


def settle(model, t, y, x):
    x = [mp.mpf(v) for v in x]
    for _ in range(50):
        g, _ = gradient(model, t, y, x)
        step = mp.lu_solve(hessian(model, t, y, x), mp.matrix(g))
        x = [xi - si for xi, si in zip(x, step)]
        if max(abs(si) / max(abs(xi), 1) for si, xi in zip(step, x)) < mp.mpf(10) ** -35:
            return x, True
    return x, False


def main():
    rows = sys.argv[1:] == ["--rows"]
    strict = True
    for folder, case in model_cases.load("curves"):
        if not hasattr(case, "LOCAL_MINIMA"):
            continue
        t, y = read(folder / case.DATA)
        for near in case.LOCAL_MINIMA:
            x, settled = settle(case.model, t, y, near)
            g, s = gradient(case.model, t, y, x)
            eigenvalues = sorted(mp.eigsy(hessian(case.model, t, y, x))[0])
            minimum = settled and eigenvalues[0] > 0
            strict = strict and minimum
            if rows:
                print(f"{case.PREFIX} {mp.nstr(s, 6)}")
                continue
            print(f"{case.PREFIX} S = {mp.nstr(s, 6)}: {'a local minimum' if minimum else 'NOT a local minimum'}, "
                  f"max |dS/dx| {mp.nstr(max(abs(v) for v in g), 3)}, Hessian's eigenvalues "
                  f"{mp.nstr(eigenvalues[0], 3)} to {mp.nstr(eigenvalues[-1], 3)}, x = {[mp.nstr(v, 8) for v in x]}")
    return 0 if strict else 1


if __name__ == "__main__":
    sys.exit(main())
