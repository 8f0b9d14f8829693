/*
 * Runs theApp with the Qt backend installed, and uninstalls the backend before its local object is
 * destroyed.
 */
#include "app/VelamorApp.h"
#include "platform/qt/QtBackend.h"

extern CVelamorApp theApp;

int main(int argc, char** argv) {
    platform::SetCommandLine(argc, argv);
    platform::QtBackend backend(argc, argv);
    platform::Install(&backend);
    platform::CatchTerminationSignals();
    int code = theApp.InitInstance();
    platform::Install(nullptr);
    return code;
}
