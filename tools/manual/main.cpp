// Makes the user manual that the program's "User manual" button opens: an HTML page of the
// README's parts for users, so the two never tell different things.
//   k7-manual README.md manual.html
// It reads the little Markdown the README uses: headings, paragraphs, lists whose items go on in
// lines indented by two blanks, blocks indented by four, **strong** and `code`.

#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// The sections a user needs; the title and the opening paragraph come too.
const std::set<std::string> UserSections = {
    "Letting a normal user open the unit",
    "Using it",
    "Service mode",
    "What the program does not do",
};

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string inlineHtml(const std::string& text)
{
    static const std::regex code("`([^`]+)`");
    static const std::regex strong("\\*\\*([^*]+)\\*\\*");
    std::string out = std::regex_replace(escaped(text), code, "<code>$1</code>");
    return std::regex_replace(out, strong, "<strong>$1</strong>");
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

class Page {
public:
    void line(const std::string& l)
    {
        if (l.empty()) {
            close();
            return;
        }
        if (startsWith(l, "# ") || startsWith(l, "## ")) {
            close();
            const bool top = l[1] == ' ';
            const std::string tag = top ? "h1" : "h2";
            out_ << '<' << tag << '>' << inlineHtml(l.substr(top ? 2 : 3)) << "</" << tag << ">\n";
            return;
        }
        if (startsWith(l, "    ") && (state_ == None || state_ == Pre)) {
            if (state_ == None)
                out_ << "<pre>";
            else
                out_ << '\n';
            state_ = Pre;
            out_ << escaped(l.substr(4));
            return;
        }
        if (startsWith(l, "- ")) {
            if (state_ == Item)
                out_ << "</li>\n";
            else {
                close();
                out_ << "<ul>\n";
            }
            state_ = Item;
            out_ << "<li>" << inlineHtml(l.substr(2));
            return;
        }
        if (state_ == Item && startsWith(l, "  ")) {
            out_ << ' ' << inlineHtml(l.substr(2));
            return;
        }
        if (state_ == Paragraph) {
            out_ << ' ' << inlineHtml(l);
            return;
        }
        close();
        state_ = Paragraph;
        out_ << "<p>" << inlineHtml(l);
    }

    void close()
    {
        switch (state_) {
        case None: break;
        case Paragraph: out_ << "</p>\n"; break;
        case Item: out_ << "</li>\n</ul>\n"; break;
        case Pre: out_ << "</pre>\n"; break;
        }
        state_ = None;
    }

    std::string html()
    {
        close();
        return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<title>NLM-K7 configurator: user manual</title>\n"
               "<style>body { font-family: sans-serif; max-width: 50em; margin: 2em auto; line-height: 1.4; }"
               " pre, code { background: #f2f2f2; } pre { padding: 0.5em; }</style>\n"
               "</head>\n<body>\n"
               + out_.str() + "</body>\n</html>\n";
    }

private:
    enum State { None, Paragraph, Item, Pre };
    State state_ = None;
    std::ostringstream out_;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: k7-manual README.md manual.html\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "k7-manual: cannot read " << argv[1] << '\n';
        return 1;
    }
    Page page;
    bool kept = true; // the title and the opening paragraph
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        if (startsWith(l, "## "))
            kept = UserSections.count(l.substr(3)) > 0;
        if (kept)
            page.line(l);
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << page.html();
    if (!out.flush()) {
        std::cerr << "k7-manual: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
