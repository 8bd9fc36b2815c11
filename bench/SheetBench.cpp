/*
 * Builds the real main form offscreen over an in-memory settings store in a temporary folder. It
 * then measures the bank sheet: open, paint into an image and print into a PDF for several channel
 * counts, then print-all of a small image. Printing goes through the frame, with a queued handler
 * answering the PDF file dialog, and the event loop runs until the form's print progress window is
 * gone. A TimingTimerHost installed as the process-wide host adds up time inside timer callbacks,
 * so the print-all wall time can be set against that work. The result is the number of failed
 * checks.
 */
#include "bench/SheetBench.h"

#include "app/indProgramContext.h"
#include "app/qt/TForm1.h"
#include "model/ImageLayout.h"
#include "platform/qt/QtTimerHost.h"
#include "testsupport/ScriptedMessageBox.h"
#include "testsupport/TempDir.h"
#include "tests/kt4410r/app/MemorySettingsStore.h"
#include "ui/qt/cuiSheet.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QRegularExpression>
#include <QImage>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

namespace bench {
namespace {

const char* const kBankLink = "[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0";

// Qt timers that add up the time their callbacks take.
class TimingTimerHost : public platform::TimerHost {
public:
    // Each timer's callback is wrapped so its run time is added to busyMs_; input watches are
    // passed through untimed.
    std::unique_ptr<platform::Timer> CreateTimer(std::function<void()> onTick) override
    {
        return qt_.CreateTimer([this, onTick = std::move(onTick)] {
            const auto begin = std::chrono::steady_clock::now();
            onTick();
            busyMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        });
    }
    std::unique_ptr<platform::InputWatch> WatchInput(int descriptor, std::function<void()> onReadable) override
    {
        return qt_.WatchInput(descriptor, std::move(onReadable));
    }
    double BusyMs() const { return busyMs_; }

private:
    platform::QtTimerHost qt_;
    double busyMs_ = 0;
};

double Ms(const std::function<void()>& fn)
{
    const auto begin = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

// Settings for the form's start: a fixed window placement and splitter, port 1 at the high speed,
// model type 0, and the temporary folder with a trailing slash as the current directory.
std::shared_ptr<MemorySettingsStore::Values> Settings(const std::string& folder)
{
    auto values = std::make_shared<MemorySettingsStore::Values>();
    auto& v = *values;
    v[{"Global", "BBT"}] = indEnviron::kValidMarker;
    v[{"Global", "ComPort"}] = 1;
    v[{"Global", "ComSpeedHigh"}] = 1;
    v[{"Global", "Current Directory"}] = folder + "/";
    v[{"View Option", "FontSize Percentage"}] = 100;
    v[{"View Option", "Toolbar Visible"}] = 1;
    v[{"Window Position", "Left"}] = 0;
    v[{"Window Position", "Top"}] = 0;
    v[{"Window Position", "Width"}] = 1000;
    v[{"Window Position", "Height"}] = 700;
    v[{"Window Position", "SplitterV"}] = 190;
    v[{"Setup", "ModelType"}] = 0;
    return values;
}

// Answers the PDF file dialog the form shows when no printer is installed.
void AnswerFileDialogWith(const std::string& path)
{
    // Queued with zero delay so it runs once the modal dialog's own event loop is spinning; if no
    // file dialog is the active modal widget then, nothing is answered.
    QTimer::singleShot(0, [path] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->selectFile(QString::fromStdString(path));
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
}

// Starts a print job through the frame (the file dialog answered) and runs
// the event loop until the job has ended; the time from the job's start.
double PrintThroughTheFrame(indProgramContext& context, TForm1& form, int all, const std::string& pdf)
{
    // The old file goes first so the size and page count read afterwards belong to this print.
    std::filesystem::remove(pdf);
    // Queued before StartPrint so the answer is already waiting when the dialog's loop starts.
    AnswerFileDialogWith(pdf);
    context.Main().Print().StartPrint(all);
    return Ms([&] {
        // The print progress window exists while the job runs; its closing marks the job's end.
        while (form.PrintProgress() != nullptr) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    });
}

// Page objects of a PDF file (not the page tree).
int PdfPages(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    // The negative lookahead skips /Pages, e.g. one /Pages and three /Page objects count as 3.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    // Latin-1 maps each byte to one character, so binary streams in the file do not stop the
    // search.
    return static_cast<int>(QString::fromLatin1(file.readAll()).count(page));
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

long FileSize(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // -1 when the file is missing or its size cannot be read.
    return error ? -1 : static_cast<long>(size);
}

}  // namespace

int RunSheetBench()
{
    TimingTimerHost timers;
    platform::TimerHost* previous = platform::SetCurrentTimerHost(&timers);
    testsupport::ScriptedMessageBox boxes;
    testsupport::TempDir dir;
    int failures = 0;
    {
        // The lock file lives in the temporary folder and the settings in memory, not in the Qt
        // settings store.
        indProgramContext context(dir.File("kt.lock"), std::make_unique<MemorySettingsStore>(Settings(dir.Path())),
                                  platform::Size{1280, 1024});
        TForm1 form(context.Main(), context.Environ(), {});
        // Pending events are handled before anything is timed.
        QApplication::processEvents();

        std::printf("bank sheet of n channels, median of seven (goal: print time and PDF size linear in n)\n");
        // One print of a full bank first, so that no figure carries the
        // printer's first-use costs (fonts, the glyphs of every column's texts).
        SetBankSize(context.Main().Working(), 0, 128);
        // Closed and reopened so the sheet shows the bank size just set.
        form.CloseSheet();
        form.OpenSheet(kBankLink);
        PrintThroughTheFrame(context, form, 0, dir.File("warm-up.pdf"));
        // Each interval adds rows; an interval that also adds pages carries
        // their cost too, so linearity shows in intervals that add rows alone.
        struct Point {
            int n;
            double print;
            long size;
            int pages;
        };
        std::vector<Point> points;
        std::vector<std::pair<double, double>> rowOnly;  // per-row time and size of intervals without new pages
        for (int n : {1, 32, 64, 96, 128}) {
            cmcEeprom& image = context.Main().Working();
            // All eight banks are emptied and bank 0 gets n channels, so the sheet holds n rows.
            for (int b = 0; b < 8; ++b) {
                SetBankSize(image, b, 0);
            }
            SetBankSize(image, 0, n);
            form.CloseSheet();
            const double open = Ms([&] { form.OpenSheet(kBankLink); });
            cuiSheet* sheet = form.Sheet();
            if (sheet == nullptr) {
                std::printf("  the bank sheet did not open\n");
                ++failures;
                break;
            }
            // The median of seven: one lucky or one slow run does not move it.
            QImage canvas(sheet->size(), QImage::Format_ARGB32);
            std::vector<double> paints;
            std::vector<double> prints;
            const std::string pdf = dir.File("bank" + std::to_string(n) + ".pdf");
            for (int i = 0; i < 7; ++i) {
                paints.push_back(Ms([&] { sheet->render(&canvas); }));
                prints.push_back(PrintThroughTheFrame(context, form, 0, pdf));
            }
            const double paint = Median(paints);
            const double print = Median(prints);
            const long size = FileSize(pdf);
            const int pages = PdfPages(pdf);
            // The bool adds 1 for a missing or empty PDF.
            failures += size <= 0;
            std::printf("  %3d channels: open %6.1f ms  paint %6.1f ms  print %7.1f ms  PDF %8ld bytes, %2d page(s)", n,
                        open, paint, print, size, pages);
            if (!points.empty()) {
                const Point& last = points.back();
                // E.g. 9 ms at 1 channel and 40 ms at 32 give (40 - 9) / 31 = 1 ms per added row.
                const double rowPrint = (print - last.print) / (n - last.n);
                const double rowSize = static_cast<double>(size - last.size) / (n - last.n);
                std::printf("  per added row %5.2f ms %6.0f bytes", rowPrint, rowSize);
                if (pages == last.pages) {
                    rowOnly.emplace_back(rowPrint, rowSize);
                } else {
                    std::printf("  (with %d new pages)", pages - last.pages);
                }
            }
            std::printf("\n");
            points.push_back({n, print, size, pages});
        }
        // A spread needs at least two such intervals; each figure is the largest per-row value
        // over the smallest.
        if (rowOnly.size() >= 2) {
            const auto [minPrint, maxPrint] = std::minmax_element(
                rowOnly.begin(), rowOnly.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            const auto [minSize, maxSize] = std::minmax_element(
                rowOnly.begin(), rowOnly.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
            std::printf("  intervals adding rows alone: per-row time %.2f-%.2f ms (%.2f x), size %.0f-%.0f bytes "
                        "(%.2f x)\n",
                        minPrint->first, maxPrint->first, maxPrint->first / minPrint->first, minSize->second,
                        maxSize->second, maxSize->second / minSize->second);
        }
        std::printf("  (goal: cost and size linear in printed rows: the per-row figures of those intervals about "
                    "1 x of each other)\n\n");

        // Print-all of a small image: two channels in each of the first two banks.
        cmcEeprom& image = context.Main().Working();
        for (int b = 0; b < 8; ++b) {
            SetBankSize(image, b, b < 2 ? 2 : 0);
        }
        form.CloseSheet();
        form.OpenSheet(kBankLink);
        const std::string pdf = dir.File("all.pdf");
        double busyBefore = 0;
        AnswerFileDialogWith(pdf);
        // 1 starts print-all, where the runs above pass 0 for the current sheet.
        context.Main().Print().StartPrint(1);
        // Read after StartPrint returns, so callbacks run before that point are left out of the
        // work figure.
        busyBefore = timers.BusyMs();
        const double wall = Ms([&] {
            while (form.PrintProgress() != nullptr) {
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
        });
        // The work: time spent inside timer callbacks while the job ran.
        const double work = timers.BusyMs() - busyBefore;
        std::printf("print all sheets of a small image: %7.1f ms wall for %6.1f ms of work, ratio %.2f "
                    "(goal: close to 1)\n",
                    wall, work, work > 0 ? wall / work : 0.0);
        failures += FileSize(pdf) <= 0;
    }
    platform::SetCurrentTimerHost(previous);
    return failures;
}

}  // namespace bench
