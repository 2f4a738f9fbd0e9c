// The editing commands' descriptors: each hands its work a fresh command
// context from the window, so the window itself only wires them.
#include "editing/EditingCommands.h"

#include "commands/CommandRegistry.h"
#include "diagram/Sizing.h"
#include "document/AnalysisDocument.h"
#include "platform/Platform.h"

namespace orlev {

namespace {

using Work = void (*)(const CommandContext&);

void editSelection(const CommandContext& context)
{
    if (QUORObjekt* element = context.document.valtElement())
        RedigeraElement(context, element);
    else
        Platform::instance().beep();
}

void copySelection(const CommandContext& context)
{
    KopieraValtElement(context);
}

void clearSelection(const CommandContext& context)
{
    RaderaValtElement(context);
}

void moreSpace(const CommandContext& context)
{
    context.session.apply(ChangeKind::Spaced, [&] {
        moreSpaceBetweenEvents(context.document);
        return true;
    });
}

void lessSpace(const CommandContext& context)
{
    context.session.apply(ChangeKind::Spaced, [&] {
        lessSpaceBetweenEvents(context.document);
        return true;
    });
}

void undo(const CommandContext& context)
{
    context.session.undo();
}

void redo(const CommandContext& context)
{
    context.session.redo();
}

bool canUndo(const AnalysisDocument& document)
{
    return document.canUndo();
}

bool canRedo(const AnalysisDocument& document)
{
    return document.canRedo();
}

struct Binding {
    const char* name;
    Work work;
    // Unset: enabled whenever the window's commands are reachable.
    bool (*enabled)(const AnalysisDocument&) = nullptr;
};

const Binding kBindings[] = {
    {"ElementNyHandelse", &mNyHandelse},
    {"ElementNyOrsak", &mNyOrsak},
    {"ElementNyBarriar", &mNyBarrier},
    {"ElementNyAvvikelse", &mNyAvvikelse},
    {"ElementNyText", &mNyText},
    {"ElementRedigeraElement", &editSelection},
    {"ElementJusteraPositioner", &mJusteraPositioner},
    {"ElementJusteraStorlek", &mJusteraStorlek},
    {"ElementResetStorlek", &mResetStorlek},
    {"EditCut", &mEditCut},
    {"EditCopy", &copySelection},
    {"EditClear", &clearSelection},
    {"EditPasteUtseende", &pasteAppearance},
    {"AnalysdelGles", &moreSpace},
    {"AnalysdelIhop", &lessSpace},
    // Undo and Redo show whether there is a step to take.
    {"EditUndo", &undo, &canUndo},
    {"EditRedo", &redo, &canRedo},
};

} // namespace

void defineEditingCommands(CommandRegistry& commands, const EditingCommandHost& host)
{
    for (const Binding& binding : kBindings) {
        Command command;
        command.name = QString::fromLatin1(binding.name);
        command.handler = [host, work = binding.work] {
            work(host.context());
            return true;
        };
        if (const auto enabled = binding.enabled)
            command.enabled = [host, enabled] { return enabled(host.context().document); };
        commands.define(std::move(command));
    }
    Command paste;
    paste.name = QStringLiteral("EditPaste");
    // An open cell editor keeps the focus while the toolbar button or the
    // menu item is chosen: the clipboard's text goes into that cell.
    paste.handler = [host] {
        if (!host.pasteIntoOpenCell())
            mEditPaste(host.context());
        return true;
    };
    paste.worksOnOpenEdit = true;
    commands.define(std::move(paste));
}

} // namespace orlev
