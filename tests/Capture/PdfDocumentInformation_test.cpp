/*
 * Checks that withoutDocumentInformation blanks a PDF's information dictionary without moving any
 * other byte. Both tests feed it small PDFs built by one helper. The first compares the result
 * with the same PDF built around spaces, the second expects unusual input back unchanged.
 */
#include "Capture/PdfDocumentInformation.h"

#include <gtest/gtest.h>

namespace {

// A small PDF whose information dictionary is object 1, with `information` between its brackets.
QByteArray pdfWithInformation(const QByteArray& information, const QByteArray& trailer = "/Info 1 0 R\n") {
    // Object 1 starts at byte 9, after the eight characters of %PDF-1.4 and a newline, as its xref
    // entry says.
    return "%PDF-1.4\n1 0 obj\n<<" + information +
           ">>\nendobj\n2 0 obj\n<<\n/Type /Catalog\n>>\nendobj\n"
           "xref\n0 3\n0000000000 65535 f \n0000000009 00000 n \ntrailer\n<<\n/Size 3\n" +
           trailer + "/Root 2 0 R\n>>\nstartxref\n60\n%%EOF\n";
}

TEST(PdfDocumentInformation, EmptiesTheInformationInPlaceAndNothingElse) {
    struct Case {
        const char* name;
        QByteArray information;
    };
    // The first ">>" is not always the end of the dictionary: it may sit in a string, behind an
    // escaped bracket or close an inner dictionary. The explicit length 4 keeps the zero bytes,
    // which would otherwise end the literal.
    const Case cases[] = {
        {"as the writer makes it", "\n/Title ()\n/Creator ()\n/Producer (\xFE\xFF" + QByteArray("\0Q\0t", 4) +
                                       ")\n/CreationDate (D:2026)\n"},
        {"brackets inside strings", "/Title (a >> b) /Creator (x \\) (nested (deep)) >>) /Subject <3E3E>"},
        {"a dictionary inside", "/Extra << /A (>>) >> /Producer (p)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = pdfWithInformation(c.information);
        const QByteArray after = withoutDocumentInformation(before);
        // Equal length keeps the offsets in the xref table valid.
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(after, pdfWithInformation(QByteArray(c.information.size(), ' ')));
    }
}

TEST(PdfDocumentInformation, LeavesAFileWithoutFindableInformationAsItIs) {
    // In order: no /Info entry, a reference to an object that does not exist, no trailer keyword,
    // a string that never ends, and an empty file.
    const QByteArray cases[] = {
        pdfWithInformation("/Title (t)", ""),
        pdfWithInformation("/Title (t)", "/Info 7 0 R\n"),
        pdfWithInformation("/Title (t)").replace("trailer", "tr_iler"),
        pdfWithInformation("/Title (never closed"),
        QByteArray(),
    };
    for (const QByteArray& pdf : cases) {
        EXPECT_EQ(withoutDocumentInformation(pdf), pdf) << pdf.toStdString();
    }
}

} // namespace
