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
minimiser, kept inside the bracket that a search outwards from the Wald
end x̂_j ± t·SE_j finds, and iterated until the
step is below 1e-30 relative (25 digits are printed). It shares no code with the fitter.

An end that does not exist is open, as the fit reports it: the profile
stays below the level out to the fit's reach (a thousand times the
estimate or the Wald half-width), or its minimisation over the others
breaks down on the way (its normal equations singular, or Gauss-Newton
not settling, as the others run off). The line then has -kOpenEnd or
kOpenEnd for that end, and standard error says why. Each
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


class RunOff(Exception):
    """The profile's minimisation over the other parameters breaks down:
    its normal equations are singular, or it does not settle, as when the
    other parameters run off with x_j held where it is."""


# Gauss-Newton's steps before Newton's method takes over: on a problem
# whose residuals stay large Gauss-Newton closes in only linearly, slowly
# where the profile's minimiser is ill-determined.
ITERATIONS = 500


def profile(model, t, y, j, v, others, tolerance):
    """P(v), the other parameters at its minimiser, and dP/dv there: Gauss-
    Newton on the normal equations over the other parameters, from others,
    until its step is below tolerance relative. Where a Gauss-Newton step
    is singular or raises the sum of squares (far from the minimiser), the
    step is damped as Levenberg-Marquardt damps it, by λ·diag(normal),
    λ from 1e-3 up by tens until the sum falls; near the minimiser the
    steps are Gauss-Newton's again."""

    def at(others):
        rows, r = [], []
        for ti, yi in zip(t, y):
            value, grad = model(others[:j] + [v] + others[j:], ti)
            r.append(yi - value)
            rows.append(grad[:j] + grad[j + 1:])
        return rows, r, mp.fsum(ri * ri for ri in r)

    rows, r, current = at(others)
    n = len(others)
    for _ in range(ITERATIONS):
        normal = mp.matrix(n, n)
        for a in range(n):
            for b in range(a, n):
                normal[a, b] = normal[b, a] = mp.fdot((row[a] for row in rows), (row[b] for row in rows))
        gradient = mp.matrix([mp.fdot((row[a] for row in rows), r) for a in range(n)])
        damping = mp.mpf(0)
        while True:
            damped = normal.copy()
            for a in range(n):
                damped[a, a] = normal[a, a] * (1 + damping)
            try:
                step = mp.lu_solve(damped, gradient)
                trial = [xi + si for xi, si in zip(others, step)]
                trial_rows, trial_r, trial_sum = at(trial)
                if damping == 0 or trial_sum <= current:
                    if damping == 0 and trial_sum > current * (1 + mp.mpf(10) ** -20):
                        raise ZeroDivisionError  # uphill: damp it
                    break
            except ZeroDivisionError:
                pass
            damping = mp.mpf(10) ** -3 if damping == 0 else damping * 10
            if damping > 10 ** 12:
                raise RunOff(f"no step at x{j + 1} = {mp.nstr(v, 8)} lowers the sum of squares")
        others, rows, r, current = trial, trial_rows, trial_r, trial_sum
        if damping == 0 and max(abs(si) / abs(xi) for si, xi in zip(step, others)) < tolerance:
            break
    else:
        others = newton(model, t, y, j, v, others, tolerance)
    whole = others[:j] + [v] + others[j:]
    ss, slope = 0, 0
    for ti, yi in zip(t, y):
        value, grad = model(whole, ti)
        ss += (yi - value) ** 2
        slope += -2 * (yi - value) * grad[j]
    return ss, others, slope


def newton(model, t, y, j, v, others, tolerance):
    """The minimiser over the other parameters by Newton's method, from
    near it: the zero of G = J^T r, whose Jacobian (−J^T J plus the
    residuals' curvature) comes from central differences of G, which in
    50 digits are right to about 1e-30."""

    def g(others):
        whole = others[:j] + [v] + others[j:]
        sums = [mp.mpf(0)] * len(others)
        for ti, yi in zip(t, y):
            value, grad = model(whole, ti)
            rest = grad[:j] + grad[j + 1:]
            sums = [s + (yi - value) * d for s, d in zip(sums, rest)]
        return sums

    n = len(others)
    for _ in range(50):
        jacobian = mp.matrix(n, n)
        for b in range(n):
            h = mp.mpf(10) ** -15 * max(abs(others[b]), 1)
            up = g(others[:b] + [others[b] + h] + others[b + 1:])
            down = g(others[:b] + [others[b] - h] + others[b + 1:])
            for a in range(n):
                jacobian[a, b] = (up[a] - down[a]) / (2 * h)
        try:
            step = mp.lu_solve(jacobian, -mp.matrix(g(others)))
        except ZeroDivisionError:
            raise RunOff(f"the curvature at x{j + 1} = {mp.nstr(v, 8)} is singular")
        others = [xi + si for xi, si in zip(others, step)]
        if max(abs(si) / abs(xi) for si, xi in zip(step, others)) < tolerance:
            return others
    raise RunOff(f"the minimisation at x{j + 1} = {mp.nstr(v, 8)} did not settle")


# How far out an end is looked for, as the fit looks (fit/Profile.h's
# kProfileReach): a thousand times the estimate or the Wald half-width.
REACH = 1000
# How close below the level the profile must come to where its
# minimisation breaks down for the end to be open there, relative.
BREAK_GAP = mp.mpf(10) ** -4


class OpenEnd(Exception):
    """An end that does not exist, and why."""


# The open ends, as the expectations write them: beyond every value, on
# their side (description/ModelExpectations.h's kOpenEnd).
OPEN = {-1: "-kOpenEnd", +1: "kOpenEnd"}


def end(model, t, y, x, ss, s2, j, side, q, error):
    """The end of x_j's interval on the given side (+1 upper, −1 lower);
    OpenEnd where there is none: the profile stays below the level out to
    the reach, or up to where its minimisation breaks down. As the fit
    does, the search goes outwards from the Wald end (by the secant, at
    most four times farther each time) until the profile passes the level;
    then Newton's method on the signed root, kept inside that bracket
    (halving it where a step leaves it).
    The profile's minimisers need only be as close as the square of
    Newton's last step (P is stationary in them) until the last steps."""
    # The distances fitted and their minimisers: each refit starts from the
    # nearest one, the best fit's first.
    fitted = [(mp.mpf(0), x[:j] + x[j + 1:])]

    def excess(distance, tolerance):
        """sqrt((P(v) − S0)/s²) − t at v = x̂_j + side·distance, and its
        derivative in the distance."""
        start = min(fitted, key=lambda point: abs(point[0] - distance))[1]
        p, others, slope = profile(model, t, y, j, x[j] + side * distance, start, tolerance)
        fitted.append((distance, others))
        rise = p - ss
        if rise <= 0:
            sys.exit(f"the profile of x{j + 1} at {x[j] + side * distance} is not above the minimum")
        root = mp.sqrt(rise / s2)
        return root - q, side * slope / (2 * root * s2)

    reach = REACH * max(abs(x[j]), q * error)
    tolerance = mp.mpf(10) ** -8
    try:
        # Outwards until the profile passes the level, by the secant through
        # the last two values (a little beyond), at least 1 % and at most
        # four times farther. Where the minimisation breaks down, halfway
        # back, since the end may lie before the break; the end is open when
        # the profile is below the level up to within 1e-4 of a break.
        below, below_value, broken = mp.mpf(0), -q, None
        distance = q * error
        while True:
            try:
                value, derivative = excess(distance, tolerance)
            except RunOff as why:
                if distance - below < BREAK_GAP * distance:
                    raise
                broken, distance = distance, (below + distance) / 2
                continue
            if value >= 0:
                break
            if distance >= reach:
                raise OpenEnd(f"the profile stays below the level out to x{j + 1} = "
                              f"{mp.nstr(x[j] + side * distance, 8)}")
            farther = 4 * distance
            if value > below_value:
                secant = distance - value * (distance - below) / (value - below_value)
                farther = min(max(distance + mp.mpf("1.2") * (secant - distance), mp.mpf("1.01") * distance),
                              4 * distance)
            below, below_value = distance, value
            distance = min(farther, max(reach, mp.mpf("1.01") * distance))
            if broken is not None:
                if broken - below < BREAK_GAP * broken:
                    raise OpenEnd(f"the profile stays below the level up to x{j + 1} = "
                                  f"{mp.nstr(x[j] + side * broken, 8)}, where its minimisation breaks down")
                distance = min(distance, (below + broken) / 2)
        above = distance
        for _ in range(200):
            step = -value / derivative
            if not below < distance + step < above:
                step = (below + above) / 2 - distance
            distance += step
            if abs(step) < END_TOLERANCE * abs(x[j] + side * distance) and tolerance == PROFILE_TOLERANCE:
                return x[j] + side * distance
            tolerance = max(PROFILE_TOLERANCE, min(tolerance, (abs(step) / abs(x[j] + side * distance)) ** 2))
            value, derivative = excess(distance, tolerance)
            if value < 0:
                below = distance
            else:
                above = distance
    except RunOff as why:
        raise OpenEnd(str(why))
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
                pair = []
                for side in (-1, +1):
                    try:
                        pair.append(literal(end(model, t, y, x, ss, s2, j, side, q, errors[j])))
                    except OpenEnd as why:
                        pair.append(OPEN[side])
                        which = "upper" if side > 0 else "lower"
                        print(f"{prefix} at {level}: x{j + 1}'s {which} end is open: {why}", file=sys.stderr)
                ends.append(f"{{{', '.join(pair)}}}")
            levels.append(f"{{{level}L, {literal(q)}, {{{', '.join(ends)}}}}}")
        print(f"{prefix} .exactIntervals = {{{', '.join(levels)}}},")


if __name__ == "__main__":
    main()
