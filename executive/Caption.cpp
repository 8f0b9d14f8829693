#include "executive/MainExecutive.h"

void MainExecutive::SetCaption() { Caption = Archives.Caption(); }
