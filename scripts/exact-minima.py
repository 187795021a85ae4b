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
fitter. Each model's case (its formula and derivatives, written again,
its data and where to start) is its folder's exact_minimum.py. Each line
goes into the model's test expectations (<folder>/<Unit>Expectations.cpp),
after the model's prefix:

    python3 scripts/exact-minima.py          (apt-get install python3-mpmath)
"""
import pathlib
import sys

import mpmath as mp

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import model_cases  # noqa: E402
from model_cases import read_curve_data as read  # noqa: E402
import surface_data  # noqa: E402

mp.mp.dps = 50


def solve(model, t, y, x, sigma=None, tolerance=mp.mpf(10) ** -40):
    """The weighted least-squares minimiser from near x, and chi² there:
    Gauss-Newton until its step is below tolerance relative."""
    sigma = sigma or [mp.mpf(1)] * len(t)
    x = [mp.mpf(v) for v in x]
    for _ in range(500):
        rows, r = weighted(model, t, y, sigma, x)
        step, _ = mp.qr_solve(mp.matrix(rows), mp.matrix(r))
        x = [xi + si for xi, si in zip(x, step)]
        if max(abs(s) / abs(xi) for s, xi in zip(step, x)) < tolerance:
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


def with_fixed(model, fixed):
    """A model of the free coefficients, the fixed ones (index: value) put back."""
    def free_model(free, point):
        c, it = [], iter(free)
        for k in range(len(free) + len(fixed)):
            c.append(mp.mpf(fixed[k]) if k in fixed else next(it))
        return model(c, point)
    return free_model


def literal(v, digits=25):
    return mp.nstr(v, digits, min_fixed=1, max_fixed=0) + "L"


def literals(values, digits=25):
    return "{" + ", ".join(literal(v, digits) for v in values) + "}"


def uncertainty_literal(s, dof, errors, correlation):
    rows = ", ".join(literals(row, 16) for row in correlation)
    return f"{literal(s)}, {dof}, {literals(errors)}, {{{rows}}}"


def main():
    # Lines per curve: its prefix, then the expectations' member as C++ long
    # double literals.
    for folder, case in model_cases.load("curves"):
        prefix, model = case.PREFIX, case.model
        t, y = read(folder / case.DATA)
        x, ss = solve(model, t, y, case.NEAR)
        print(f"{prefix} .exactMinimum = ExactMinimum{{{literal(ss)}, {literals(x)}}},")
        print(f"{prefix} .exactUncertainty = ExactUncertainty{{{uncertainty_literal(*uncertainty(model, t, y, x, ss))}}},")
        if hasattr(case, "WEIGHTED"):
            cycle = case.WEIGHTED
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
    for folder, case in model_cases.load("surfaces"):
        prefix, model, fixed, near = case.PREFIX, case.model, case.FIXED, case.NEAR
        generated = surface_data.points(folder.name)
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
        if hasattr(case, "WEIGHTED"):
            # The same points weighted by a cycle of sigmas, the fixed
            # coefficients as above (their errors 0).
            cycle = case.WEIGHTED
            sigma_text = [cycle[i % len(cycle)] for i in range(len(z))]
            sigma = [mp.mpf(float(v)) for v in sigma_text]
            free_start = [v for k, v in enumerate(c) if k not in fixed]
            cw, chi2 = solve(free_model, where, z, free_start, sigma)
            scaled = uncertainty(free_model, where, z, cw, chi2, sigma)[2]
            absolute = uncertainty(free_model, where, z, cw, chi2, sigma, absolute=True)[2]
            for k in sorted(fixed):
                cw.insert(k, mp.mpf(fixed[k]))
                scaled.insert(k, mp.mpf(0))
                absolute.insert(k, mp.mpf(0))
            print(f"{prefix} .weightedFit = WeightedFit{{{{{', '.join(sigma_text)}}}, {literal(chi2)}, "
                  f"{literals(cw)}, {literals(scaled)}, {literals(absolute)}}},")


if __name__ == "__main__":
    main()
