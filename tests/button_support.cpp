/*
 * Keeps one activation log, built on the first call and shared by all callers.
 */
#include "tests/button_support.h"

std::vector<Activation>& activations() {
  static std::vector<Activation> log;
  return log;
}
