"""Osborne 1's case for scripts/exact-minima.py: its formula and analytic
derivatives, written again from the published problem, its data and where
Gauss-Newton starts (near NIST MGH17's certified values)."""
import mpmath as mp

PREFIX = "Osb1"
DATA = "osborne1.csv"
NEAR = [0.37541005211, 1.9358469127, -1.4646871366, 0.012867534640, 0.022122699662]


def model(x, t):
    e4, e5 = mp.exp(-x[3] * t), mp.exp(-x[4] * t)
    value = x[0] + x[1] * e4 + x[2] * e5
    return value, [1, e4, e5, -t * x[1] * e4, -t * x[2] * e5]
