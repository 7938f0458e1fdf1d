/*
 * Turns the command line into one content source, opens it, runs the content check on it and maps
 * the outcome to an exit code. Problem lines go to `out`, while the verdict and command-line
 * errors go to `err`, so the list can be piped on its own. Nothing is opened until every argument
 * has been accepted.
 */
#include "app/designer/Validate.h"

#include <system_error>

#include "app/host/ContentCheck.h"
#include "platform/services/Resources.h"

namespace {

const char kUsage[] =
    "Usage: vexabox validate [--content-dir DIR|FILE.zip]\n"
    "Checks the game's content as the game does before it starts: boxes, skirmers, the price table,\n"
    "offers and bonus links, sprites and sounds, both language files and every key the game shows.\n"
    "Each problem is one line FILE:ENTRY.FIELD: what is wrong, ENTRY being the entry's name\n"
    "(or LIST[i] where it has no usable name of its own).\n"
    "Exit code 0: valid; 1: problems were found; 2: the content cannot be read.\n";

}  // namespace

const char* Validate::Usage() {
    return kUsage;
}

int Validate::Run(const std::vector<std::string>& args, const std::filesystem::path& programContent,
                  std::FILE* out, std::FILE* err) {
    std::filesystem::path content = programContent;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::fputs(kUsage, out);
            return 0;
        }
        // A repeated option replaces the earlier value; a missing or empty value falls through to
        // the error below.
        if (args[i] == "--content-dir" && i + 1 < args.size() && !args[i + 1].empty()) {
            content = args[++i];
            continue;
        }
        // The joined message is a temporary that lives until fprintf returns, so its c_str() stays
        // valid for the call.
        std::fprintf(err, "vexabox validate: %s\n",
                     args[i] == "--content-dir" ? "--content-dir needs a folder or an archive"
                                                : ("unknown argument " + args[i] + " (see --help)").c_str());
        return 2;
    }
    std::string error;
    const std::unique_ptr<vx::Resources> resources = vx::OpenContent(content, nullptr, error);
    if (!resources) {
        std::fprintf(err, "vexabox validate: the content cannot be read: %s\n", error.c_str());
        return 2;
    }
    const ContentCheck::Result result = ContentCheck::Run(*resources);
    for (const std::string& line : result.problems) std::fprintf(out, "%s\n", line.c_str());
    // Flushed so that the problems come before the verdict when both streams end up in one
    // terminal or file.
    std::fflush(out);
    // Tested before ok(), so unreadable content gives 2 rather than 1 even when problem lines were
    // printed above.
    if (result.unreadable) {
        std::fprintf(err, "vexabox validate: %s: the content cannot be read whole\n",
                     content.string().c_str());
        return 2;
    }
    if (!result.ok()) {
        std::fprintf(err, "vexabox validate: %zu problem%s in %s\n", result.problems.size(),
                     result.problems.size() == 1 ? "" : "s", content.string().c_str());
        return 1;
    }
    std::fprintf(err, "vexabox validate: %s is valid\n", content.string().c_str());
    return 0;
}
