// The installer's entry: the window, with one install run per worker.

#include "app/run_installer.hpp"
#include "install/run.hpp"

int main() { installer::run_installer(install::run); }
