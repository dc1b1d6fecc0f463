/*
 * Turns the INI keys of a news file into the texts, colours and address of an item, with a
 * fallback for each missing key. Read calls ReadLabel for each section, then takes the link's
 * address.
 */
#include "NewsText.h"

const char NewsText::kDefaultText[] = "Haldrex Virus Information";

NewsText::Label NewsText::ReadLabel(Reader& reader, const char* section)
{
    Label label;
    label.bold = reader.Number(section, "Bold", 0) != 0;
    // Only the lowest byte counts: 256 draws no underline.
    label.underline = (reader.Number(section, "Underlined", 0) & 0xFF) != 0;
    // A negative number wraps into the unsigned range: -1 becomes 0xFFFFFFFF.
    label.color = static_cast<uint32_t>(reader.Number(section, "Color", 0));
    label.text = reader.Text(section, "Text", kDefaultText, kTextSize);
    return label;
}

NewsText::Item NewsText::Read(Reader& reader, const char* defaultUrl)
{
    Item item;
    item.header = ReadLabel(reader, "Header");
    item.body = ReadLabel(reader, "Body");
    item.link = ReadLabel(reader, "Link");
    item.url = reader.Text("Link", "URL", defaultUrl, kTextSize);
    return item;
}
