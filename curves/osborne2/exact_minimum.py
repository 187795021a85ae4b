"""Osborne 2's case for scripts/exact-minima.py: its formula and analytic
derivatives, written again from the published problem, its data and where
Gauss-Newton starts (near the published solution)."""
import mpmath as mp

PREFIX = "Osb2"
DATA = "osborne2.csv"
NEAR = [1.3099, 0.4315, 0.6336, 0.5994, 0.7541, 0.9043, 1.3658, 4.8237, 2.3987, 4.5689, 5.6753]


def model(x, t):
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
