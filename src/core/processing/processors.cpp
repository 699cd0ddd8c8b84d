#include "core/processing/processors.h"

namespace {

ToolCommand phaseVocoderCommand(double tempo, double pitch, const QString &inputPath, const QString &outputPath)
{
    const double ratio = 100.0 / tempo;
    ToolCommand command;
    command.program = pvProcessorProgram();
    // rubberband takes "-t 1.25" as one argument: the option with its value after a blank.
    if (ratio != 1.0)
        command.arguments << QStringLiteral("-t ") + toolNumber(ratio);
    if (pitch != 0.0)
        command.arguments << QStringLiteral("-p ") + toolNumber(pitch);
    command.arguments << toolPath(inputPath) << toolPath(outputPath);
    return command;
}

ToolCommand solaCommand(double tempo, double pitch, const QString &inputPath, const QString &outputPath)
{
    const double ratio = 100.0 / tempo;
    ToolCommand command;
    command.program = solaProcessorProgram();
    command.arguments << toolPath(inputPath) << toolPath(outputPath);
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
    return processor ? *processor : *findProcessor(solaMethod);
}
