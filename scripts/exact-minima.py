#!/usr/bin/env python3
"""Exact least-squares minimisers of the three curves on the built-in data.

Gauss-Newton with analytic derivatives in 50-digit arithmetic (mpmath),
started near the published solutions, iterated until the step is below
1e-40 relative. The data are taken as the doubles the fitter reads, so
the result is the exact minimiser of the problem the fitter solves. It
shares no code with the fitter. Each curve's line goes into its test
expectations (tests/models/<Unit>.cpp), after the model's prefix:

    python3 scripts/exact-minima.py          (apt-get install python3-mpmath)
"""
import pathlib
import sys

import mpmath as mp

mp.mp.dps = 50
DATA = pathlib.Path(__file__).resolve().parent.parent / "data"


def read(name):
    t, y = [], []
    for line in (DATA / name).read_text().splitlines():
        line = line.strip()
        if not line or line.startswith("#") or line == "t,y":
            continue
        a, b = line.split(",")
        t.append(mp.mpf(float(a)))
        y.append(mp.mpf(float(b)))
    return t, y


def osborne1(x, t):
    e4, e5 = mp.exp(-x[3] * t), mp.exp(-x[4] * t)
    value = x[0] + x[1] * e4 + x[2] * e5
    return value, [1, e4, e5, -t * x[1] * e4, -t * x[2] * e5]


def osborne2(x, t):
    e = mp.exp(-x[4] * t)
    value, grad = x[0] * e, [e, 0, 0, 0, -t * x[0] * e, 0, 0, 0, 0, 0, 0]
    for k in range(3):
        a, rate, centre = x[1 + k], x[5 + k], x[8 + k]
        d = t - centre
        g = mp.exp(-rate * d * d)
        value += a * g
        grad[1 + k] = g
        grad[5 + k] = -d * d * a * g
        grad[8 + k] = 2 * rate * d * a * g
    return value, grad


def bard(x, t):
    w = t if t <= 8 else 16 - t
    den = (16 - t) * x[1] + w * x[2]
    return x[0] + t / den, [1, -t * (16 - t) / den**2, -t * w / den**2]


def solve(model, data, x):
    t, y = read(data)
    x = [mp.mpf(v) for v in x]
    for _ in range(500):
        rows, r = [], []
        for ti, yi in zip(t, y):
            value, grad = model(x, ti)
            r.append(yi - value)
            rows.append(grad)
        step, _ = mp.qr_solve(mp.matrix(rows), mp.matrix(r))
        x = [xi + si for xi, si in zip(x, step)]
        if max(abs(s) / abs(xi) for s, xi in zip(step, x)) < mp.mpf(10) ** -40:
            break
    else:
        sys.exit(f"{data}: Gauss-Newton did not settle")
    ss = mp.fsum((yi - model(x, ti)[0]) ** 2 for ti, yi in zip(t, y))
    return x, ss


CASES = [
    ("Osb1", osborne1, "osborne1.csv",
     [0.37541005211, 1.9358469127, -1.4646871366, 0.012867534640, 0.022122699662]),
    ("Osb2", osborne2, "osborne2.csv",
     [1.3099, 0.4315, 0.6336, 0.5994, 0.7541, 0.9043, 1.3658, 4.8237, 2.3987, 4.5689, 5.6753]),
    ("Bard", bard, "bard.csv", [0.0824106, 1.13304, 2.34370]),
]

def literal(v):
    return mp.nstr(v, 25, min_fixed=1, max_fixed=0) + "L"


# One line per curve: its prefix, then the expectations' member as C++
# long double literals.
for prefix, model, data, near in CASES:
    x, ss = solve(model, data, near)
    values = ", ".join(literal(v) for v in x)
    print(f'{prefix} .exactMinimum = ExactMinimum{{{literal(ss)}, {{{values}}}}},')
