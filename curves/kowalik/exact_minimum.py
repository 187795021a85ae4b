"""Kowalik-Osborne's case for scripts/exact-minima.py: its formula and
analytic derivatives, written again from the published problem, its data
and where Gauss-Newton starts (near NIST MGH09's certified values)."""
PREFIX = "Kowosb"
DATA = "kowalik.csv"
NEAR = [0.19280693458, 0.19128232873, 0.12305650693, 0.13606233068]


def model(x, t):
    num = t * t + t * x[1]
    den = t * t + t * x[2] + x[3]
    value = x[0] * num / den
    return value, [num / den, x[0] * t / den, -x[0] * num * t / den**2, -x[0] * num / den**2]
