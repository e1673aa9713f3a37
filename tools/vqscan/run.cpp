/*
 * Takes a command line through to an exit status. Help, version and usage errors end before
 * anything is set up; otherwise the simulated bus, if asked for, is in place before RunSession
 * opens the device, and RunSession's result becomes the status.
 */
#include "tools/vqscan/run.h"

#include <string>

#include "tolmarix.h"
#include "tools/vqscan/messages.h"
#include "tools/vqscan/models.h"
#include "tools/vqscan/options.h"
#include "tools/vqscan/output.h"
#include "tools/vqscan/session.h"

namespace vqscan {

int Run(int argc, const char* const* argv, std::FILE* out, std::FILE* err,
        SimulatedScanner& simulated) {
    std::string error;
    const auto options = ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(err, "vqscan: %s\n", error.c_str());
        std::fputs(kUsage, err);
        return 2;
    }
    if (options->action == Options::Action::kHelp) {
        std::fputs(kUsage, out);
        return 0;
    }
    if (options->action == Options::Action::kVersion) {
        std::fprintf(out, "vqscan %d.%d.%d\n", TOLMARIX_VERSION_MAJOR, TOLMARIX_VERSION_MINOR,
                     TOLMARIX_VERSION_PATCH);
        return 0;
    }
    // Its destructor removes the temporary folder and an undelivered regular file this run created
    // or emptied, so the returns below need no cleanup of their own.
    Output output(options->output, out);
    Messages messages(out, err);
    // The picture's bytes then go to `out`, where a progress line would land inside the BMP.
    if (output.to_standard_output()) messages.ProgressWithErrors();
    if (!options->simulate.empty()) {
        if (!simulated.Start(*ModelNamed(options->simulate), options->sheet, error)) {
            messages.Failure("%s", error.c_str());
            return 1;
        }
        messages.Progress("simulated %s on a simulated bus", options->simulate.c_str());
    }
    // Before the scanner is even opened: a path that cannot be written moves no sheet.
    if (!output.Prepare(error)) {
        messages.Failure("%s", error.c_str());
        return 1;
    }
    return RunSession(*options, output, messages);
}

}  // namespace vqscan
