// Starts the calculator window and ends the process when it closes.
#include "app/record_calculator_app.h"

int main(int argc, char** argv) {
    return ombrix::applicationMain(argc, argv);
}
