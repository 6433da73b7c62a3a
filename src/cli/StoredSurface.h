// The whole text of a command-line run, held in the compact store behind a Surface. A walk that
// reads rows by position reads them from the store (rowsForRun: a CompactRowView), so no decoded
// copy of the text is made; a walk on the step API gets the decoded lines (textForRun), the
// store's pages given back as its rows are decoded. The result is held as the walk left it (the
// UTF-8 bytes it built, or lines) and written in the text's own format.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/CompactText.h"
#include "core/Surface.h"

namespace tabulex::cli {

class StoredSurface : public Surface {
public:
    explicit StoredSurface(CompactText text);

    std::size_t lineCount() const override;
    Lines lines() const override { return text().lines; }
    Line line(std::size_t row) const override;
    TextLines text() const override;
    LineBreak commonBreak() const override { return common_; }
    TextLines textForRun() override;
    std::unique_ptr<RowView> rowsForRun() override;
    // Once a walk took the decoded lines, the next run writes over them in place.
    bool holdsLines() const override { return held_ == Held::Lines; }
    void setText(TextLines text) override;
    bool finalBreak() const override { return format_.finalBreak || lineCount() == 0; }
    bool restoreText(std::string_view kept, bool finalBreak, const KeepGoing& keepGoing) override;
    bool adoptText(std::string&& kept, bool finalBreak, const KeepGoing& keepGoing) override;
    void replaceLine(std::size_t row, const Line& text) override;
    std::size_t textLength() const override;
    TextPosition caret() const override { return caret_; }
    void setCaret(TextPosition position) override;
    void moveCaretToEnd() override;

    // The format of the text as read: the result is written in it.
    const TextFormat& format() const { return format_; }
    // Gets the result ready to be written and gives the format it goes out in: the text's own,
    // or UTF-8 for a Windows-1252 text that gained characters Windows-1252 cannot hold. Throws
    // UnfaithfulResult when such a text also holds UTF-8 characters: no encoding writes it
    // faithfully.
    TextFormat prepareOutput();
    // Writes the result (after prepareOutput) in pieces, the byte order mark and the final break
    // as the text had them.
    void write(const std::function<void(std::string_view)>& sink) const;
    // Whether the last row is empty, and the break kept for it (the text's rows as they are now).
    bool lastRowEmpty() const;
    std::optional<LineBreak> lastBreak() const;

private:
    enum class Held { Store, Bytes, Lines };
    // Gives the result held as bytes to the lines.
    void bytesToLines();
    // Gives the text held in the store to the lines.
    void storeToLines();
    // A new view of the rows as held, and the one kept for the surface's own questions.
    std::unique_ptr<RowView> view() const;
    const RowView& rows() const;

    Held held_ = Held::Store;
    CompactText store_;
    // The result a walk built: every row followed by its break (the last one included).
    std::string kept_;
    MemorySurface lines_;
    TextFormat format_;
    LineBreak common_;
    TextPosition caret_;
    // Set by prepareOutput: the encoder of the lines, or how the built bytes go out.
    std::optional<TextEncoder> encoder_;
    TextFormat written_;
    bool asWindows1252_ = false;
    mutable std::unique_ptr<RowView> rows_;
};

}  // namespace tabulex::cli
