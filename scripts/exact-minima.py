#!/usr/bin/env python3
"""Exact least-squares minimisers of the curves on the built-in data, and
their uncertainties.

Gauss-Newton with analytic derivatives in 50-digit arithmetic (mpmath),
started near the published solutions, iterated until the step is below
1e-40 relative. The data are taken as the doubles the fitter reads, so
the result is the exact minimiser of the problem the fitter solves. At the
minimiser, from the analytic Jacobian J (rows divided by sigma where the
points are weighted): the residual standard deviation s = sqrt(chi²/(m − p)),
the standard errors sqrt(s²·[(JᵀJ)⁻¹]_jj) (or sqrt([(JᵀJ)⁻¹]_jj) when sigma
is taken as known) and the correlations. It shares no code with the
fitter. Each line goes into a model's test expectations
(tests/models/<Unit>.cpp), after the model's prefix:

    python3 scripts/exact-minima.py          (apt-get install python3-mpmath)
"""
import pathlib
import sys

import mpmath as mp

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import surface_data  # noqa: E402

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


def solve(model, t, y, x, sigma=None):
    """The weighted least-squares minimiser from near x, and chi² there."""
    sigma = sigma or [mp.mpf(1)] * len(t)
    x = [mp.mpf(v) for v in x]
    for _ in range(500):
        rows, r = weighted(model, t, y, sigma, x)
        step, _ = mp.qr_solve(mp.matrix(rows), mp.matrix(r))
        x = [xi + si for xi, si in zip(x, step)]
        if max(abs(s) / abs(xi) for s, xi in zip(step, x)) < mp.mpf(10) ** -40:
            break
    else:
        sys.exit("Gauss-Newton did not settle")
    _, r = weighted(model, t, y, sigma, x)
    return x, mp.fsum(ri**2 for ri in r)


def weighted(model, t, y, sigma, x):
    """The Jacobian's rows and the residuals, each divided by its sigma."""
    rows, r = [], []
    for ti, yi, si in zip(t, y, sigma):
        value, grad = model(x, ti)
        r.append((yi - value) / si)
        rows.append([g / si for g in grad])
    return rows, r


def uncertainty(model, t, y, x, chi2, sigma=None, absolute=False):
    """s, the degrees of freedom, the standard errors and the correlations."""
    sigma = sigma or [mp.mpf(1)] * len(t)
    rows, _ = weighted(model, t, y, sigma, x)
    j = mp.matrix(rows)
    inverse = (j.T * j) ** -1
    dof = len(t) - len(x)
    s2 = chi2 / dof
    scale = 1 if absolute else s2
    errors = [mp.sqrt(scale * inverse[k, k]) for k in range(len(x))]
    correlation = [[inverse[a, b] / mp.sqrt(inverse[a, a] * inverse[b, b]) for b in range(len(x))]
                   for a in range(len(x))]
    return mp.sqrt(s2), dof, errors, correlation


CASES = [
    ("Osb1", osborne1, "osborne1.csv",
     [0.37541005211, 1.9358469127, -1.4646871366, 0.012867534640, 0.022122699662]),
    ("Osb2", osborne2, "osborne2.csv",
     [1.3099, 0.4315, 0.6336, 0.5994, 0.7541, 0.9043, 1.3658, 4.8237, 2.3987, 4.5689, 5.6753]),
    ("Bard", bard, "bard.csv", [0.0824106, 1.13304, 2.34370]),
]

def paraboloid(c, point):
    x, y = point
    return ((((c[0] * x * x + c[1] * y * y) + c[2] * x * y) + c[3] * x) + c[4] * y) + c[5], \
        [x * x, y * y, x * y, x, y, 1]


def test3d2(c, point):
    """With c1 fixed at 1: the value and the derivatives by c2 … c6."""
    x, y = point
    a = c[1] * x * x + c[3] * y * y - c[2] * c[2]
    b = 2 * x * (c[5] * y + c[2] * c[2])
    d = a * a + c[4] + b * b
    z = c[0] / d
    by = lambda dd: -c[0] / d**2 * dd  # noqa: E731
    return z, [by(2 * a * x * x), by(2 * a * (-2 * c[2]) + 2 * b * (4 * x * c[2])), by(2 * a * y * y), by(1),
               by(2 * b * (2 * x * y))]


def with_fixed(model, fixed):
    """A model of the free coefficients, the fixed ones (index: value) put back."""
    def free_model(free, point):
        c, it = [], iter(free)
        for k in range(len(free) + len(fixed)):
            c.append(mp.mpf(fixed[k]) if k in fixed else next(it))
        return model(c, point)
    return free_model


# The surfaces' fits on the generated points: the model, the coefficients
# held fixed (index: value) as the fit is told with --fix, and where to
# start.
SURFACE_CASES = [
    ("Paraboloid", paraboloid, {}, [1.5, -0.5, 0.25, 2, -1, 0.5]),
    ("Test3D2", test3d2, {0: 1}, [0.9, 0.6, 1.1, 0.15, 0.8]),
]


# A weighted problem: the curve's data with these sigmas, a cycle of three.
WEIGHTED = {"Bard": ["0.01", "0.02", "0.03"]}


def literal(v, digits=25):
    return mp.nstr(v, digits, min_fixed=1, max_fixed=0) + "L"


def literals(values, digits=25):
    return "{" + ", ".join(literal(v, digits) for v in values) + "}"


def uncertainty_literal(s, dof, errors, correlation):
    rows = ", ".join(literals(row, 16) for row in correlation)
    return f"{literal(s)}, {dof}, {literals(errors)}, {{{rows}}}"


# Lines per curve: its prefix, then the expectations' member as C++ long
# double literals.
for prefix, model, data, near in CASES:
    t, y = read(data)
    x, ss = solve(model, t, y, near)
    print(f"{prefix} .exactMinimum = ExactMinimum{{{literal(ss)}, {literals(x)}}},")
    print(f"{prefix} .exactUncertainty = ExactUncertainty{{{uncertainty_literal(*uncertainty(model, t, y, x, ss))}}},")
    if prefix in WEIGHTED:
        cycle = WEIGHTED[prefix]
        sigma_text = [cycle[i % len(cycle)] for i in range(len(t))]
        sigma = [mp.mpf(float(v)) for v in sigma_text]
        xw, chi2 = solve(model, t, y, x, sigma)
        scaled = uncertainty(model, t, y, xw, chi2, sigma)
        absolute = uncertainty(model, t, y, xw, chi2, sigma, absolute=True)
        print(f"{prefix} .weightedFit = WeightedFit{{{{{', '.join(sigma_text)}}}, {literal(chi2)}, "
              f"{literals(xw)}, {literals(scaled[2])}, {literals(absolute[2])}}},")

# Lines per surface, for the fit of its generated points: the minimiser and
# its uncertainties, with a fixed coefficient's standard error and
# correlations given as 0.
for prefix, model, fixed, near in SURFACE_CASES:
    generated = surface_data.points(prefix.lower())
    where = [(mp.mpf(x), mp.mpf(y)) for x, y, _ in generated]
    z = [mp.mpf(value) for _, _, value in generated]
    free_model = with_fixed(model, fixed) if fixed else model
    c, ss = solve(free_model, where, z, near)
    s, dof, errors, correlation = uncertainty(free_model, where, z, c, ss)
    for k in sorted(fixed):
        c.insert(k, mp.mpf(fixed[k]))
        errors.insert(k, mp.mpf(0))
        correlation = [row[:k] + [mp.mpf(0)] + row[k:] for row in correlation]
        correlation.insert(k, [mp.mpf(0)] * (len(c)))
    print(f"{prefix} .exactMinimum = ExactMinimum{{{literal(ss)}, {literals(c)}}},")
    print(f"{prefix} .exactUncertainty = ExactUncertainty{{{uncertainty_literal(s, dof, errors, correlation)}}},")
