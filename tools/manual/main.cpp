// Makes the user manual that the program's "User manual" button opens: an HTML page of the
// README's parts for users, so the two never tell different things.
//   k7-manual README.md manual.html
// cmark reads the Markdown; this tool only picks the parts and puts them in a page. A part that is
// missing fails the build, so the manual cannot quietly lose it.

#include <cmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The title with its opening paragraph, and the sections a user needs, as the README has them.
struct Part {
    int level;
    const char* heading;
};
const Part UserParts[] = {
    {1, "NLM-K7 configurator"},
    {2, "Letting a normal user open the unit"},
    {2, "Using it"},
    {2, "Service mode"},
    {2, "What the program does not do"},
};

struct NodeFree {
    void operator()(cmark_node* node) const { cmark_node_free(node); }
};

// A heading's text as written, with code spans and emphasis read as their text.
std::string plainText(cmark_node* node)
{
    std::string text;
    cmark_iter* iter = cmark_iter_new(node);
    cmark_event_type event;
    while ((event = cmark_iter_next(iter)) != CMARK_EVENT_DONE) {
        cmark_node* current = cmark_iter_get_node(iter);
        if (event != CMARK_EVENT_ENTER)
            continue;
        const cmark_node_type type = cmark_node_get_type(current);
        if (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE)
            text += cmark_node_get_literal(current);
        else if (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK)
            text += ' ';
    }
    cmark_iter_free(iter);
    return text;
}

std::string headingName(const Part& part) { return std::string(std::size_t(part.level), '#') + ' ' + part.heading; }

std::string rendered(cmark_node* block)
{
    // Without CMARK_OPT_UNSAFE, raw HTML and javascript: links are left out.
    char* html = cmark_render_html(block, CMARK_OPT_DEFAULT);
    std::string out(html);
    std::free(html);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: k7-manual README.md manual.html\n";
        return 2;
    }
    // With stdio, a read error (a directory named as the README, say) is told, not thrown.
    std::string markdown;
    bool readable = false;
    if (std::FILE* in = std::fopen(argv[1], "rb")) {
        char buffer[65536];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
            markdown.append(buffer, n);
        readable = !std::ferror(in);
        std::fclose(in);
    }
    if (!readable) {
        std::cerr << "k7-manual: cannot read " << argv[1] << '\n';
        return 1;
    }
    const std::unique_ptr<cmark_node, NodeFree> document(
        cmark_parse_document(markdown.data(), markdown.size(), CMARK_OPT_DEFAULT));

    // Top-level blocks from a kept heading up to the next heading of its level or above; the
    // title's part ends at the first section.
    std::string body;
    std::vector<bool> found(std::size(UserParts), false);
    bool kept = false;
    for (cmark_node* block = cmark_node_first_child(document.get()); block; block = cmark_node_next(block)) {
        if (cmark_node_get_type(block) == CMARK_NODE_HEADING && cmark_node_get_heading_level(block) <= 2) {
            const int level = cmark_node_get_heading_level(block);
            const std::string text = plainText(block);
            kept = false;
            for (std::size_t k = 0; k < std::size(UserParts); ++k)
                if (UserParts[k].level == level && text == UserParts[k].heading) {
                    kept = true;
                    found[k] = true;
                }
        }
        if (kept)
            body += rendered(block);
    }

    bool complete = true;
    for (std::size_t k = 0; k < std::size(UserParts); ++k)
        if (!found[k]) {
            std::cerr << "k7-manual: " << argv[1] << " has no part \"" << headingName(UserParts[k])
                      << "\", which the user manual is made from\n";
            complete = false;
        }
    if (!complete)
        return 1;

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<title>NLM-K7 configurator: user manual</title>\n"
           "<style>body { font-family: sans-serif; max-width: 50em; margin: 2em auto; line-height: 1.4; }"
           " pre, code { background: #f2f2f2; } pre { padding: 0.5em; }</style>\n"
           "</head>\n<body>\n"
        << body << "</body>\n</html>\n";
    if (!out.flush()) {
        std::cerr << "k7-manual: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
