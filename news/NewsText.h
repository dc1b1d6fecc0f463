#pragma once
// What news.txt says about the three texts of a news item: for each of the
// sections "Header", "Body" and "Link" its "Text", "Bold", "Underlined" and
// "Color", and the link's "URL". The reading itself is the platform's INI
// reading, handed in as a Reader; this decides which keys are read, their
// defaults and how their numbers turn into the look of a text. Plain C++
// without windows.h, so it also builds natively.
#include <cstdint>
#include <string>

class NewsText {
public:
    // "Text" and "URL" are read into buffers of this size; longer values are cut.
    static const int kTextSize = 2048;
    static const char kDefaultText[];

    // One key read from news.txt the platform's way: a missing section or key
    // gives the fallback.
    class Reader {
    public:
        virtual ~Reader() = default;
        virtual int Number(const char* section, const char* key, int fallback) = 0;
        // At most size - 1 characters.
        virtual std::string Text(const char* section, const char* key, const char* fallback, int size) = 0;
    };

    struct Label {
        std::string text;
        bool bold = false;       // weight 700 instead of 400
        bool underline = false;
        uint32_t color = 0;      // a Windows colour value: red in the lowest byte
    };

    struct Item {
        Label header;
        Label body;
        Label link;
        std::string url;
    };

    // defaultUrl: the link's address when news.txt names none.
    static Item Read(Reader& reader, const char* defaultUrl);
    static Label ReadLabel(Reader& reader, const char* section);
};
