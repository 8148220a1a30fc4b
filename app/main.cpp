// The desktop window. Everything but the start lives in scrivet_app_lib.
#include "app/ScrivetApp.h"

using namespace scrivet::app;

int main(int argc, char** argv) {
  return RunScrivet(argc, argv);
}
