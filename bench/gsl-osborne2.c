/* The peer for Osborne 2's fit: GSL's multifit_nlinear (its defaults, the
 * trust region with Levenberg-Marquardt steps and forward differences)
 * from the published start on the published data, the formula written
 * again from the published problem. Prints
 *
 *   MICROSECONDS_PER_FIT EVALUATIONS SUM_OF_SQUARES X1 ... X11
 *
 * (the median of REPEATS timed batches of 50 fits; the evaluations count
 * every call of the residuals, the differences' among them) for the table
 * in docs/performance.md. The start comes from the command line, as
 * `modelhost models --json` gives it. Built only where GSL is found; no
 * test needs it.
 *
 *   build/linux/gsl_osborne2 curves/osborne2/osborne2.csv X1 ... X11 [REPEATS [central]]
 */
#include <gsl/gsl_blas.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_vector.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kParameters = 11, kMostPoints = 128, kBatch = 50 };

struct Data {
  size_t n;
  double t[kMostPoints], y[kMostPoints];
  double start[kParameters];
  size_t calls;
};

static int residuals(const gsl_vector* x, void* context, gsl_vector* f) {
  const struct Data* data = context;
  const double* p = x->data;
  ((struct Data*)context)->calls++;
  for (size_t i = 0; i < data->n; ++i) {
    const double t = data->t[i];
    double value = p[0] * exp(-p[4] * t);
    for (int k = 0; k < 3; ++k) {
      const double d = t - p[8 + k];
      value += p[1 + k] * exp(-p[5 + k] * d * d);
    }
    gsl_vector_set(f, i, value - data->y[i]);
  }
  return GSL_SUCCESS;
}

static int readData(const char* path, struct Data* data) {
  FILE* file = fopen(path, "r");
  if (!file) return 0;
  char line[256];
  data->n = 0;
  while (fgets(line, sizeof line, file)) {
    double t, y;
    if (line[0] == '#' || sscanf(line, "%lf,%lf", &t, &y) != 2) continue;
    if (data->n == kMostPoints) break;
    data->t[data->n] = t;
    data->y[data->n] = y;
    ++data->n;
  }
  fclose(file);
  return data->n > kParameters;
}

static double seconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + 1e-9 * (double)now.tv_nsec;
}

static int compare(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

/* One fit from the published start; returns its evaluations and leaves the
 * end and its sum of squares. */
static size_t fit(struct Data* data, int central, double* end, double* sumOfSquares) {
  gsl_multifit_nlinear_parameters settings = gsl_multifit_nlinear_default_parameters();
  /* A last argument "central" takes central differences instead (on
   * Osborne 2 they end no closer to the minimum, in twice the time). */
  if (central) settings.fdtype = GSL_MULTIFIT_NLINEAR_CTRDIFF;
  gsl_multifit_nlinear_workspace* work =
      gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &settings, data->n, kParameters);
  gsl_multifit_nlinear_fdf fdf;
  memset(&fdf, 0, sizeof fdf);
  fdf.f = residuals;
  fdf.n = data->n;
  fdf.p = kParameters;
  fdf.params = data;
  gsl_vector_const_view x0 = gsl_vector_const_view_array(data->start, kParameters);
  data->calls = 0;
  gsl_multifit_nlinear_init(&x0.vector, &fdf, work);
  int info;
  gsl_multifit_nlinear_driver(1000, 1e-15, 1e-15, 1e-15, NULL, NULL, &info, work);
  const gsl_vector* x = gsl_multifit_nlinear_position(work);
  for (int j = 0; j < kParameters; ++j) end[j] = gsl_vector_get(x, j);
  double norm = gsl_blas_dnrm2(gsl_multifit_nlinear_residual(work));
  *sumOfSquares = norm * norm;
  const size_t evaluations = data->calls;
  gsl_multifit_nlinear_free(work);
  return evaluations;
}

int main(int argc, char** argv) {
  struct Data data;
  if (argc < 2 + kParameters || !readData(argv[1], &data)) {
    fprintf(stderr, "usage: gsl_osborne2 OSBORNE2.CSV X1 ... X11 [REPEATS [central]]\n");
    return 2;
  }
  for (int j = 0; j < kParameters; ++j) data.start[j] = atof(argv[2 + j]);
  const int repeats = argc > 2 + kParameters ? atoi(argv[2 + kParameters]) : 15;
  const int central = argc > 3 + kParameters && strcmp(argv[3 + kParameters], "central") == 0;
  double end[kParameters], sumOfSquares = 0, times[64];
  size_t evaluations = 0;
  for (int r = 0; r < repeats && r < 64; ++r) {
    const double began = seconds();
    for (int k = 0; k < kBatch; ++k) evaluations = fit(&data, central, end, &sumOfSquares);
    times[r] = (seconds() - began) / kBatch;
  }
  qsort(times, (size_t)(repeats < 64 ? repeats : 64), sizeof times[0], compare);
  printf("%.1f %zu %.17g", 1e6 * times[(repeats < 64 ? repeats : 64) / 2], evaluations, sumOfSquares);
  for (int j = 0; j < kParameters; ++j) printf(" %.17g", end[j]);
  printf("\n");
  return 0;
}
