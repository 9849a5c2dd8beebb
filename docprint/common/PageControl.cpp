#include "docprint/common/PageControl.h"

namespace pagecontrol {

void setOrientation(page::PageWriter& writer, int code) {
    writer.setOrientation(code == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool sendToPrinter(page::PageWriter& writer) {
    return writer.printDoc();
}

void setUpLetter(page::PageWriter& writer, const QString& printer) {
    writer.setDevice(printer);
    writer.setPhysicalPage(true);
    // Upright unless the style's own set-up turns it: the page control of a print window keeps
    // what the style printed before it set.
    writer.setOrientation(QPageLayout::Portrait);
    writer.setMarginLeft(720);
    writer.setMarginRight(720);
    writer.setMarginTop(720);
    writer.setMarginBottom(720);
    // The thinnest solid pen: a style that ruled its foot in a wider one leaves it set, and the
    // next style's hairlines would print a point wide into its letters.
    writer.setPen(0, 0);
    page::ProgressTexts texts;
    texts.caption = QStringLiteral("Printing ...");
    texts.button = QStringLiteral("Cancel");
    texts.pageText = QStringLiteral("Now printing page %d");
    texts.deviceText = QStringLiteral("on the %s on %s");
    texts.window = true;
    texts.windowPos = 1;
    writer.setProgressTexts(texts);
}

}  // namespace pagecontrol
