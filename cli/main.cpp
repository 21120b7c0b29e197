#include "cli/zodiora.h"

int main(int argc, char** argv) {
  return zd::Main(argc, argv);
}
