#include "app/VelamorApp.h"

// The program's one application object, built by static construction.
CVelamorApp theApp;
