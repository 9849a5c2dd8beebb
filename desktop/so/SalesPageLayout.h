#pragma once

#include "desktop/DocumentFormDescriptor.h"

// The pages of the sales documents (orders, pick tickets, invoices, credit memos), in twips:
// as wide as three columns of captions and boxes need when each code box shows a whole code
// and the salesperson's name stands beside its code.
namespace salespage {

inline constexpr int kFormWidth = 12795;
// The right edge of the pages' contents.
inline constexpr int kRight = kFormWidth - 2 * 120 - 120;
inline constexpr int kRow = 345;

// The header's three columns: caption, its width, the boxes' left edge.
inline constexpr int kLeftCaption = 120, kLeftCaptionWidth = 1470, kLeftBox = 1590;
inline constexpr int kMiddleCaption = 3885, kMiddleCaptionWidth = 1395, kMiddleBox = 5280;
inline constexpr int kRightCaption = 9300, kRightCaptionWidth = 1230, kRightBox = 10530;
// A code box, and one that gives the right end of its width to its lookup button.
inline constexpr int kCodeWidth = kRight - kRightBox;
inline constexpr int kCodeWithLookup = 2250;
inline constexpr int kDateWidth = 1200;
// The salesperson's name, after the lookup button of its code: wrapped over its code's row
// and the two below it, where both headers leave that room empty (the split commission's
// list beside Split Comm? is never shown).
inline constexpr int kNameLeft = kMiddleBox + kCodeWithLookup + 60;
inline constexpr int kNameWidth = kRightCaption - 120 - kNameLeft;
inline constexpr int kNameRows = 3;

// The customer panel: its caption, number box (lookup button included), search button, the
// name's caption and box.
inline constexpr int kPanelWidth = kRight - 120 + 120;
inline constexpr int kCustomerBox = kLeftBox - 60;  // the panel stands 60 into its page
inline constexpr int kSearchLeft = kCustomerBox + kCodeWithLookup + 60, kSearchWidth = 1050;
inline constexpr int kNameCaption = kSearchLeft + kSearchWidth + 120, kNameCaptionWidth = 660;
inline constexpr int kCustomerName = kNameCaption + kNameCaptionWidth;

// The bill-to and ship-to addresses side by side: lines of the address's width, the city,
// state (three letters, as the customer keeps it) and zip sharing their third line.
inline constexpr int kBillTo = kLeftBox, kAddressWidth = 4500;
inline constexpr int kShipToCaption = kBillTo + kAddressWidth + 120, kShipToCaptionWidth = 780;
inline constexpr int kShipTo = kShipToCaption + kShipToCaptionWidth;
inline constexpr int kShipToWidth = kRight - kShipTo;
inline constexpr int kStateWidth = 630, kZipWidth = 1320;
inline constexpr int cityWidth(int addressWidth) {
    return addressWidth - kStateWidth - kZipWidth - 2 * 30;
}

// The line entry above the grid: two rows of boxes with their captions above them.
struct LineBox {
    int column;
    int row, left, width;
};
inline constexpr LineBox kLineBoxes[] = {
    {1, 0, 120, 1905},    // item number, its lookup button beside it
    {2, 0, 2400, 2430},   // description, its lookup button beside it
    {3, 0, 5310, 1905},   // row value
    {4, 0, 7275, 1905},   // column value
    {9, 0, 9240, 1905},   // unit of measure
    {6, 1, 120, 1125},    // order
    {7, 1, 1305, 1125},   // ship
    {8, 1, 2490, 1125},   // back order
    {10, 1, 3675, 1350},  // unit price
    {11, 1, 5085, 1380},  // extended price
    {12, 1, 6525, 480},   // tax
    {13, 1, 7065, 780},   // discount percent
    {14, 1, 7905, 1380},  // discount amount
    {17, 1, 9345, 840},   // commission percent
};
// Where the line's commands and the insert ribbon start on the second row, and the line
// number's box after the first row's boxes.
inline constexpr int kLineCommands = 10260;
inline constexpr int kLineNumber = 11265;
// The box of a grid column; a column without one gives the first.
constexpr const LineBox& lineBox(int column) {
    for (const LineBox& b : kLineBoxes)
        if (b.column == column)
            return b;
    return kLineBoxes[0];
}

// A sales document's descriptor at the pages' width.
inline DocumentFormDescriptor widened(DocumentFormDescriptor d) {
    d.formWidthTwips = kFormWidth;
    return d;
}

}  // namespace salespage
