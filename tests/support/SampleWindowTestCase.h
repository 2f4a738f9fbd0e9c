#pragma once

#include "CommandWindow.h"
#include "SampleAnalysis.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace orlev::test {

// Base of the tests that drive a shown document window holding the sample
// analysis (every element kind) on a scripted platform: made before each
// test, thrown away without the save question after it.
class SampleWindowTestCase : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<ScriptedPlatform> platform;
    QPointer<HandelseFonster> window;

protected slots:
    void init()
    {
        openCommandWindow(platform, window);
        showAnalysis(*window, &buildSampleAnalysis);
    }
    void cleanup() { closeCommandWindow(platform, window); }
};

} // namespace orlev::test
