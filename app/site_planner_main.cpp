// The site planner on its own: its window on a plan file, or a plan's report or CSV written with
// no window.
#include "app/site_planner_app.h"

#include <cstdio>
#include <new>

int main(int argc, char** argv) {
    try {
        return ombrix::sitePlannerMain(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("ombrix-site-planner: not enough memory\n", stderr);
        return ombrix::kPlannerExitNotWritten;
    }
}
