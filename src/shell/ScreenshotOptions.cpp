/*
 * Turns the argument list into option fields and decides whether they describe one run. The first
 * argument tells two forms apart: a bare image path with an optional model, or a series of flags.
 * The loop only gathers the flags; whether they fit together is judged after it.
 */
#include "ScreenshotOptions.h"

#include <cstdio>

void ScreenshotOptions::PrintUsage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s <image.png> [model]\n"
                 "       %s [--program-folder <dir>] --make-project <file.prj>\n"
                 "       %s [--program-folder <dir>] --project <file.prj> --list\n"
                 "       %s [--program-folder <dir>] --project <file.prj> --out <image.png>\n"
                 "          (--item <config>:<item id> [--tag-type <type label id>] [--row <n>] [--page-tab <n>]\n"
                 "           | --tab <config>:<tab kind>\n"
                 "           | --dialog (conflict | condition | gate | action | content | content-sms | phone-book | p2p-rule)\n"
                 "           | --deployment | --deployment-operation <string id> | --io-type <config>:<type id>\n"
                 "           | --simulator <config>)\n",
                 program, program, program, program);
}

bool ScreenshotOptions::Parse(const QStringList& args)
{
    // args[0] is the program, so a size of 3 means image and model, and a size of 4 is refused.
    if (args.size() >= 2 && !args[1].startsWith(QStringLiteral("--"))) {
        image = args[1];
        if (args.size() > 2)
            model = args[2];
        return args.size() <= 3;
    }
    for (int i = 1; i < args.size(); ++i) {
        const QString& flag = args[i];
        if (flag == QStringLiteral("--list")) {
            list = true;
            continue;
        }
        if (flag == QStringLiteral("--deployment")) {
            deployment = true;
            continue;
        }
        // From here on a flag needs a value, so one at the end of the line fails. The value is
        // taken unseen: "--out --list" sets the image to "--list".
        if (i + 1 >= args.size())
            return false;
        const QString value = args[++i];
        if (flag == QStringLiteral("--program-folder"))
            programFolder = value;
        else if (flag == QStringLiteral("--project"))
            project = value;
        else if (flag == QStringLiteral("--make-project"))
            makeProject = value;
        else if (flag == QStringLiteral("--out"))
            image = value;
        else if (flag == QStringLiteral("--item"))
            item = value;
        else if (flag == QStringLiteral("--tab"))
            tab = value;
        else if (flag == QStringLiteral("--dialog"))
            dialog = value;
        else if (flag == QStringLiteral("--io-type"))
            ioType = value;
        else if (flag == QStringLiteral("--row"))
            row = value.toInt();
        else if (flag == QStringLiteral("--page-tab"))
            pageTab = value.toInt();
        else if (flag == QStringLiteral("--tag-type"))
            tagType = value.toInt();
        else if (flag == QStringLiteral("--deployment-operation") && value.toInt() > 0) {
            // The operation implies the deployment view. A value of 0 or a word fails the
            // condition above and ends in the last else, as an unknown flag does.
            deployment = true;
            operation = value.toInt();
        } else if (flag == QStringLiteral("--simulator"))
            simulator = value;
        else
            return false;
    }
    // Making a project wins over the other options, which are left unchecked.
    if (!makeProject.isEmpty())
        return true;
    if (project.isEmpty())
        return false;
    // A picture run needs exactly one view: --item with --tab counts 2 and is refused, while
    // --deployment with --deployment-operation counts 1. A listing takes no view.
    const int views = int(!item.isEmpty()) + int(!tab.isEmpty()) + int(!dialog.isEmpty())
                      + int(deployment) + int(!ioType.isEmpty()) + int(!simulator.isEmpty());
    return list ? views == 0 : views == 1 && !image.isEmpty();
}
