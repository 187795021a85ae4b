#!/usr/bin/env python3
"""Exact profile-likelihood intervals of the curves' parameters on the
built-in data, at the confidence levels 0.95 and 0.99.

For a free parameter x_j the profile P(v) is the sum of squares minimised
over the other parameters with x_j held at v; the interval's ends are the
two values where

    P(v) = S0 · (1 + t² / (m − p)),   t = t_{m−p, (1+level)/2},

S0 the minimum sum of squares, m points and p parameters (the F-test
definition of lmfit's conf_interval and R's profile of an nls fit:
F_{1,m−p}(level) = t²). Everything in 50-digit arithmetic (mpmath): the
minimiser and each P(v) by Gauss-Newton with analytic derivatives, as
scripts/exact-minima.py finds the minimum (its functions are used here);
the t quantile from the regularised incomplete beta function; each end by
Newton's method on the signed root sqrt((P(v) − S0)/s²) − t, whose
derivative follows from dP/dv = −2 Σ r_i ∂f_i/∂x_j at the profile's
minimiser, started at the Wald end x̂_j ± t·SE_j and iterated until the
step is below 1e-30 relative (25 digits are printed). It shares no code with the fitter. Each
line goes into the model's test expectations
(<folder>/<Unit>Expectations.cpp), after the model's prefix:

    python3 scripts/exact-intervals.py          (apt-get install python3-mpmath)
"""
import pathlib
import runpy
import sys
import types

import mpmath as mp

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import model_cases  # noqa: E402

# scripts/exact-minima.py's functions (its main() does not run).
exact = types.SimpleNamespace(**runpy.run_path(str(HERE / "exact-minima.py")))

mp.mp.dps = 50

LEVELS = ["0.95", "0.99"]
# Where Gauss-Newton stops for a value of the profile: P(v) is stationary
# in the other parameters, so their error of 1e-25 leaves P right to about
# 1e-50; and where Newton's method stops for an end.
PROFILE_TOLERANCE = mp.mpf(10) ** -25
END_TOLERANCE = mp.mpf(10) ** -30


def t_quantile(dof, level):
    """t_{dof,(1+level)/2}: the q > 0 with P(|T| > q) = 1 − level."""
    tail = 1 - mp.mpf(level)

    def excess(q):
        return mp.betainc(mp.mpf(dof) / 2, mp.mpf(1) / 2, 0, dof / (dof + q * q), regularized=True) - tail

    return mp.findroot(excess, mp.mpf(2))


def profile(model, t, y, j, v, others, tolerance):
    """P(v), the other parameters at its minimiser, and dP/dv there: Gauss-
    Newton on the normal equations over the other parameters, from others,
    until its step is below tolerance relative."""
    for _ in range(500):
        rows, r = [], []
        for ti, yi in zip(t, y):
            value, grad = model(others[:j] + [v] + others[j:], ti)
            r.append(yi - value)
            rows.append(grad[:j] + grad[j + 1:])
        n = len(others)
        normal = mp.matrix(n, n)
        for a in range(n):
            for b in range(a, n):
                normal[a, b] = normal[b, a] = mp.fdot((row[a] for row in rows), (row[b] for row in rows))
        gradient = mp.matrix([mp.fdot((row[a] for row in rows), r) for a in range(n)])
        step = mp.lu_solve(normal, gradient)
        others = [xi + si for xi, si in zip(others, step)]
        if max(abs(si) / abs(xi) for si, xi in zip(step, others)) < tolerance:
            break
    else:
        sys.exit("Gauss-Newton did not settle")
    whole = others[:j] + [v] + others[j:]
    ss, slope = 0, 0
    for ti, yi in zip(t, y):
        value, grad = model(whole, ti)
        ss += (yi - value) ** 2
        slope += -2 * (yi - value) * grad[j]
    return ss, others, slope


def end(model, t, y, x, ss, s2, j, side, q, error):
    """The end of x_j's interval on the given side (+1 upper, −1 lower).
    The profile's minimisers need only be as close as the square of
    Newton's last step (P is stationary in them) until the last steps."""
    v = x[j] + side * q * error
    others = x[:j] + x[j + 1:]
    tolerance = mp.mpf(10) ** -8
    for _ in range(100):
        p, others, slope = profile(model, t, y, j, v, others, tolerance)
        rise = p - ss
        if rise <= 0:
            sys.exit(f"the profile of x{j + 1} at {v} is not above the minimum")
        root = mp.sqrt(rise / s2)
        step = -(root - q) / (slope / (2 * root * s2))
        v += step
        if abs(step) < END_TOLERANCE * abs(v) and tolerance == PROFILE_TOLERANCE:
            return v
        tolerance = max(PROFILE_TOLERANCE, min(tolerance, (abs(step) / abs(v)) ** 2))
    sys.exit(f"Newton's method did not settle for x{j + 1}")


def literal(v):
    return exact.literal(v, 25)


def main():
    for folder, case in model_cases.load("curves"):
        prefix, model = case.PREFIX, case.model
        t, y = exact.read(folder / case.DATA)
        x, ss = exact.solve(model, t, y, case.NEAR)
        _, dof, errors, _ = exact.uncertainty(model, t, y, x, ss)
        s2 = ss / dof
        levels = []
        for level in LEVELS:
            q = t_quantile(dof, level)
            ends = []
            for j in range(len(x)):
                lower = end(model, t, y, x, ss, s2, j, -1, q, errors[j])
                upper = end(model, t, y, x, ss, s2, j, +1, q, errors[j])
                ends.append(f"{{{literal(lower)}, {literal(upper)}}}")
            levels.append(f"{{{level}L, {literal(q)}, {{{', '.join(ends)}}}}}")
        print(f"{prefix} .exactIntervals = {{{', '.join(levels)}}},")


if __name__ == "__main__":
    main()
