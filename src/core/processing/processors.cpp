/*
 * Keeps the table of time-stretch processors and turns sound settings into the command line of
 * each. A lookup by method number yields an entry that carries its own command builder and traits.
 * The two builders derive their speed option differently, one as a ratio of durations, the other
 * as a change in percent.
 */
#include "core/processing/processors.h"

namespace {

ToolCommand phaseVocoderCommand(const SoundSettings &settings, const QString &inputPath, const QString &outputPath)
{
    // The stretch is the inverse of the speed: 80 gives 1.25, an output a quarter longer. The
    // speed must not be 0.
    const double ratio = 100.0 / settings.speed;
    const double pitch = settings.pitch;
    ToolCommand command;
    command.program = pvProcessorProgram();
    // The engine and window live playback uses, so that what is saved is what is heard.
    if (settings.finer)
        command.arguments << QStringLiteral("--fine") << QStringLiteral("--window-short");
    if (settings.formants)
        command.arguments << QStringLiteral("--formant");
    // rubberband takes "-t 1.25" as one argument: the option with its value after a blank.
    if (ratio != 1.0)
        command.arguments << QStringLiteral("-t ") + toolNumber(ratio);
    if (pitch != 0.0)
        command.arguments << QStringLiteral("-p ") + toolNumber(pitch);
    command.arguments << toolPath(inputPath) << toolPath(outputPath);
    return command;
}

ToolCommand solaCommand(const SoundSettings &settings, const QString &inputPath, const QString &outputPath)
{
    const double tempo = settings.speed;
    const double pitch = settings.pitch;
    const double ratio = 100.0 / tempo;
    ToolCommand command;
    command.program = solaProcessorProgram();
    command.arguments << toolPath(inputPath) << toolPath(outputPath);
    // The option takes the change from normal tempo: a speed of 80 passes -20, and 125 passes 25.
    if (ratio != 1.0)
        command.arguments << QStringLiteral("-tempo=") + toolNumber(tempo - 100.0);
    if (pitch != 0.0)
        command.arguments << QStringLiteral("-pitch=") + toolNumber(pitch);
    return command;
}

constexpr int solaMethod = 2;

} // namespace

const QVector<Processor> &processors()
{
    // Built once and never changed, so the pointers and references the lookups return stay valid.
    static const QVector<Processor> all = {
        {1, "btnProcessorPV", pvProcessorProgram, phaseVocoderCommand, false, LiveBackend::RubberBand, true},
        // soundstretch turns float samples into loud noise.
        {solaMethod, "btnProcessorSOLA", solaProcessorProgram, solaCommand, true, LiveBackend::SoundTouch, false},
    };
    return all;
}

const Processor *findProcessor(int method)
{
    for (const Processor &processor : processors()) {
        if (processor.method == method)
            return &processor;
    }
    return nullptr;
}

const Processor &processorFor(int method)
{
    const Processor *processor = findProcessor(method);
    // The fallback is dereferenced unchecked, so the table must keep an entry for solaMethod.
    return processor ? *processor : *findProcessor(solaMethod);
}
