// The mini-games' rules hints of HintMenu.xml: each game opens "<Name>_Hint_01" at every start (game 10
// then also "_Hint_02"). Every rules hint has a one-line title and exactly three text lines of at most
// about 38 characters, so that all boxes have one height and the solving scripts close each with a click
// on the same OK point (docs/minigames.md, "The rules hint").
#include "RulesHints.h"

#include <vector>

namespace
{

// Keeps the rules texts as a fixed table and turns them into XML rows for the hint box's file. A
// row of the table holds plain pointers to string literals, so nothing here owns or frees text.
// RulesHints builds the table on first use, and RulesHintRows walks it in order and joins each row
// into one element. The main function in guigen.cpp puts the result between the opening part of
// HintMenu.xml and its arrow. The texts go into the XML exactly as written, so a change to the
// wording is also a change to the markup.
struct SRulesHint
{
    // Becomes the element's Name, the key under which a game asks for its hint, so it has to match
    // the game's spelling exactly. Nothing here checks for duplicates. A second hint of one game
    // differs only in the suffix, as the two rows of MiniGame10 do.
    const char* name; // "MiniGame01_Hint_01"
    // Written inside a double-quoted attribute without escaping, so a title must not hold a raw
    // double quote, ampersand or less-than sign. The same holds for the name and the text lines;
    // an apostrophe, as in "drum's", is fine.
    const char* title;
    // The size fixes the upper limit only. A fourth line does not compile, but a row with two
    // lines does, and its last pointer is then null, which RulesHintRows would append to a string
    // with undefined behaviour. Give all three lines in every row. The line length is not checked
    // either, so count the characters when editing.
    const char* lines[3];
};

// One row per hint, in game order.
const std::vector<SRulesHint>& RulesHints()
{
    // Built once, on the first call, and kept until the program ends. Rows are written out in the
    // order they stand here and are not sorted by number: MiniGame24, for one, follows MiniGame43.
    // To add a hint, add a row with a name, a title and three lines in inner braces; no count
    // needs changing elsewhere. Break a sentence where the line should end, without a trailing
    // space, since the line break is put in between when the rows are joined.
    static const std::vector<SRulesHint> hints = {
        {"MiniGame01_Hint_01",
         "The fuse cord",
         {"Carry cord pieces from the tray onto", "the board so that the cord runs from",
          "its end piece by piece to the charge."}},
        {"MiniGame02_Hint_01",
         "The torn newspaper",
         {"Pick up the scraps one at a time and", "lay each on its place in the page;",
          "a scrap close to its place snaps in."}},
        {"MiniGame03_Hint_01",
         "The axe",
         {"The axe swings over the block. Click", "while it is above the marked log to",
          "split it; each split swings faster."}},
        {"MiniGame04_Hint_01",
         "The burning lens",
         {"Pick up the lens and move it over the", "picture. Where the spots of light are",
          "small, hold it still until it burns."}},
        {"MiniGame05_Hint_01",
         "The tags",
         {"Drop every tag on the box of its", "material: wood, glass, iron or cloth.",
          "A wrong box sends the tag back."}},
        {"MiniGame06_Hint_01",
         "The album",
         {"Lay on the open page the sheet that", "belongs to it, and the page turns.",
          "Fill the pages from the last one."}},
        {"MiniGame07_Hint_01",
         "The bridge",
         {"Drag the comb-shaped planks onto the", "strip so that they fit together and",
          "cover every cell. Lay three strips."}},
        {"MiniGame08_Hint_01",
         "The two discs",
         {"Drag a disc round to turn it; it", "stops at quarter turns. The shared",
          "slot passes pieces between discs."}},
        {"MiniGame09_Hint_01",
         "The glass panes",
         {"Drag the panes into the frame so that", "they fill every cell and the two",
          "kinds of glass alternate."}},
        {"MiniGame10_Hint_01",
         "The books in the safe",
         {"Move all the books into the upper", "compartment. Only a book with nothing",
          "lying on it can be taken."}},
        {"MiniGame10_Hint_02",
         "The folder",
         {"The folder you need lies behind the", "upper shelf: it comes free once the",
          "last book is in place."}},
        {"MiniGame11_Hint_01",
         "The brook",
         {"Lay stones on the marked spots so", "that the water leaves only through",
          "the middle outlet. Three stretches."}},
        {"MiniGame12_Hint_01",
         "The spark",
         {"Click a point joined to the spark by", "a wire to send the spark along it.",
          "Burn every wire in one stroke."}},
        {"MiniGame13_Hint_01",
         "The pipes",
         {"Click a pipe, then one of the places", "shown for it. Every terminal of the",
          "board must carry a pipe end."}},
        {"MiniGame14_Hint_01",
         "The ring lock",
         {"Drag the outer ring round; after", "almost a full turn it takes the next",
          "ring along. Bring holes under balls."}},
        {"MiniGame15_Hint_01",
         "The magnet",
         {"Bring the magnet near the key and", "it follows; pulled away, it falls.",
          "Lead the key up to the lock."}},
        {"MiniGame17_Hint_01",
         "The rope",
         {"Set the twelve wheels on pegs in", "straight lines, so that the rope runs",
          "over all of them to the goal."}},
        {"MiniGame18_Hint_01",
         "The stained glass",
         {"Drag each piece of glass into its", "window. Pieces fall until they rest;",
          "fill both windows completely."}},
        {"MiniGame19_Hint_01",
         "The slides",
         {"Click a slide to take it, click again", "to lay it down. Put the four slides",
          "of the sunset into the projector box."}},
        {"MiniGame20_Hint_01",
         "The flange bolts",
         {"Carry each bolt into its own hole:", "the colour marks match. Turn the pipe",
          "to bring other holes to the front."}},
        {"MiniGame21_Hint_01",
         "The wires",
         {"Take a bolt and put it into a free", "hole. Move the bolts until no wire",
          "crosses another or runs over a bolt."}},
        {"MiniGame22_Hint_01",
         "The hot tiles",
         {"Lay pipes from the tap so that the", "water falls on every hot tile, then",
          "open the tap fully to cool them all."}},
        {"MiniGame25_Hint_01",
         "The cupboard",
         {"Open the door, then sort the items", "into the crates: one culture to a",
          "crate, the first item decides it."}},
        {"MiniGame33_Hint_01",
         "The turning stones",
         {"Click a pivot between four stones to", "turn them a step clockwise. Match the",
          "marks on the display, three times."}},
        {"MiniGame34_Hint_01",
         "The candles",
         {"Lift a candle and set it into a hole.", "Each candle needs a hole of its own",
          "size; a right click puts it back."}},
        {"MiniGame35_Hint_01",
         "The silhouette",
         {"Click one point, then another: the", "pencil draws the way. Trace the hidden",
          "figure; the eraser starts anew."}},
        {"MiniGame36_Hint_01",
         "The chest lock",
         {"Click a drum to mark it, again to turn", "it: left up, right down. The dial",
          "rings at the marked drum's number."}},
        {"MiniGame37_Hint_01",
         "The code lock",
         {"Type the five digits of the code and", "press the green key. The red key",
          "clears what you have typed."}},
        {"MiniGame39_Hint_01",
         "The torn cardboard",
         {"Carry the fragment that fits the gap", "in view onto its glue; the table then",
          "slides on to the next gap."}},
        {"MiniGame42_Hint_01",
         "The ropes",
         {"Take a bolt and put it into a free", "hole. Untangle the ropes: no rope may",
          "cross another or run over a bolt."}},
        {"MiniGame43_Hint_01",
         "The torn note",
         {"Click a scrap, then another: the two", "change places. Put every scrap into",
          "its own place to read the note."}},
        {"MiniGame24_Hint_01",
         "The bags on the shelves",
         {"Drag a shelf to slide its row or", "column. A bag in the top cell of the",
          "column signed for its size rides off."}},
        {"MiniGame41_Hint_01",
         "The mine railway",
         {"Drag a cart to slide its row or column.", "Fill the track column beside the signs",
          "with their cargo, its top cell free."}},
        {"MiniGame44_Hint_01",
         "The telescope",
         {"Click a lens to slide it to its other", "place. Set every lens where the light",
          "runs through, and the stars are sharp."}},
        {"MiniGame45_Hint_01",
         "The leaking wall",
         {"Carry a glass plate from the tray and", "click a free bolt hole to bolt it on.",
          "Cover every leak with the glass."}},
        {"MiniGame38_Hint_01",
         "The wall",
         {"Click a brick to take it and again to", "set it in the hole, where it sinks as",
          "far as it can. Fill every gap."}},
        {"MiniGame40_Hint_01",
         "The fans",
         {"Take a fan and set it on a free socket.", "A fan the air reaches blows it on",
          "along the rails. Get air to the ring."}},
        {"MiniGame49_Hint_01",
         "The balance",
         {"Carry every coin onto a pan. The right", "pan holds a weight of 2 already: lay",
          "the coins so the beam hangs level."}},
    };
    // Handing out a reference is sound because the table is static; a plain local would be gone by
    // the time the caller loops over it.
    return hints;
}

} // namespace

// Returns a fragment, not a document: it has no root element, because the text placed before it in
// HintMenu.xml leaves HintMenu open and the arrow part after it closes it. The three lines become
// one Value, joined by the character reference for code 10. A raw line break there would be read
// as a space under XML's attribute rules, and the box would lose its three lines. The real line
// break before Value stands between attributes, where it only keeps the file readable.
std::string RulesHintRows()
{
    // Grows by one element per hint, and an empty table would give an empty string. In the loop
    // the first literal is wrapped in std::string because two character pointers cannot be added;
    // from there on each plus joins text.
    std::string rows;
    for (const SRulesHint& hint : RulesHints())
        rows += std::string("  <Text Name=\"") + hint.name + "\" Title=\"" + hint.title +
                "\"\n        Value=\"" + hint.lines[0] + "&#10;" + hint.lines[1] + "&#10;" + hint.lines[2] +
                "\"/>\n";
    // Each element ends with its own line break, so the arrow part that main appends starts on a
    // fresh line without a separator.
    return rows;
}
