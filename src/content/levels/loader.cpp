/*
 * Parses the text of level, world and template files into the plain structures of level_data.h,
 * collecting faults instead of stopping at the first. The text goes through parse_json, whose
 * tracking reader lets even a syntax error name its level and object; the document is then walked
 * key by key, and unknown keys are reported. Component fields are checked against the schema but
 * kept as raw Json for the makers to read later. A Ctx carries the fault list and the level's
 * label down through the readers. Whether a path leads to an object is not checked here, as
 * nothing is built yet.
 */
#include "content/levels/loader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

#include "content/levels/schema.h"

namespace content::levels {

namespace {

using engine::Color;
using engine::Vec3;

// Where a message comes from: the level (or world) and the object being read.
struct Ctx {
    // A reference, so the list must outlive the Ctx; it also lets the const fault method add to
    // it.
    Faults& faults;
    std::string where;
    void fault(const std::string& object, const std::string& what) const {
        faults.add(where, object, what);
    }
};

// Gives the library's word for the value's type, such as "array" or "string", for use in messages.
std::string kind_name(const Json& j) {
    return j.type_name();
}

// A number the game can hold: a float's range (a double past it would be infinite).
bool is_float(const Json& v) {
    // The type is tested first because get<double> throws on a value that is no number. 1e39 fits
    // a double but exceeds a float's largest value, about 3.4e38, and is refused.
    return v.is_number() && std::abs(v.get<double>()) <= std::numeric_limits<float>::max();
}

// A list of `count` such numbers (or of `count` or `alt_count`).
bool is_floats(const Json& j, std::size_t count, std::size_t alt_count = 0) {
    // An alt_count of 0 means there is no second length. With (2, 3) a list of two or three
    // numbers passes and one of four does not.
    if (!j.is_array() || (j.size() != count && (alt_count == 0 || j.size() != alt_count)))
        return false;
    return std::all_of(j.begin(), j.end(), is_float);
}

// On failure out is left untouched, so the caller's default stands.
bool read_vec3(const Json& j, Vec3& out) {
    if (!is_floats(j, 3)) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

// Returns -1 for a character that is no hex digit, which no digit can give.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa".
bool read_color(const Json& j, Color& out) {
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    // The two lengths are '#' plus six or eight digits. Both are odd, so the loop below, starting
    // at 1 and taking pairs, never reads past the end.
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    // The fourth value is the alpha: it stays 1, fully opaque, when just six digits are given.
    float v[4] = {0, 0, 0, 1};
    // Each pair of digits makes one channel from 0 to 1. "#ff8000" gives 255/255 = 1, then 8 * 16
    // + 0 = 128, about 0.502, then 0, and the alpha keeps its 1.
    for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        int hi = hex_digit(s[i]), lo = hex_digit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        v[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// Tests the form alone: a string that is not empty. It does not say that the object exists.
bool is_path(const Json& j) {
    return j.is_string() && !j.get<std::string>().empty();
}

// Checks one field's value against its kind; says what is wrong, or nothing.
std::string check_field(const FieldSchema& f, const Json& v) {
    // The message names the field but not the component, which read_components puts in front.
    auto want = [&](const char* what) { return "field " + f.name + " wants " + what; };
    switch (f.kind) {
        case FieldKind::Bool:
            return v.is_boolean() ? "" : want("true or false");
        case FieldKind::Int:
            // Goes by how the number is written: 2 passes, while 2.0 is a float to the library and
            // is refused.
            return v.is_number_integer() ? "" : want("a whole number");
        case FieldKind::Float:
            return is_float(v) ? "" : want("a number");
        case FieldKind::Text:
            return v.is_string() ? "" : want("a string");
        case FieldKind::Name:
            return is_path(v) ? "" : want("a name");
        case FieldKind::Color: {
            // Read into a throwaway, so that the check accepts exactly what read_color can read.
            Color c;
            return read_color(v, c) ? "" : want("a colour \"#rrggbb\"");
        }
        case FieldKind::Vec3: {
            Vec3 p;
            return read_vec3(v, p) ? "" : want("[x, y, z]");
        }
        case FieldKind::Vec2:
            return is_floats(v, 2) ? "" : want("[x, y]");
        case FieldKind::Object:
        case FieldKind::Template:
        case FieldKind::Animator:
        case FieldKind::Renderer:
        case FieldKind::Camera:
        case FieldKind::UiText:
        case FieldKind::Audio:
        case FieldKind::Manager:
            // These kinds differ in what the path should lead to, which can't be told before the
            // objects are built, so they share one test of form.
            return is_path(v) ? "" : want("an object path");
        case FieldKind::Objects:
        case FieldKind::Images:
            if (!v.is_array()) return want("a list of object paths");
            for (const auto& e : v) {
                // A null holds an empty place in the list, where the schema allows it. For other
                // fields it goes on to is_path and is refused.
                if (e.is_null() && f.allows_empty_entries) continue;
                if (!is_path(e)) return want("a list of object paths");
            }
            return "";
        case FieldKind::Points:
            if (!v.is_array()) return want("a list of [x, y, z]");
            for (const auto& e : v) {
                // Two numbers are accepted as well as three, though the message names the longer
                // form.
                if (!is_floats(e, 3, 2)) return want("a list of [x, y, z]");
            }
            return "";
        case FieldKind::Pairs:
            if (!v.is_array()) return want("a list of pairs");
            // The length of each pair is checked, not what the two entries are.
            for (const auto& e : v)
                if (!e.is_array() || e.size() != 2) return want("a list of pairs");
            return "";
        case FieldKind::Clips:
            // An empty list is a fault here, whereas object lists, points and pairs may be empty.
            if (!v.is_array() || v.empty()) return want("a list of clips");
            for (const auto& c : v) {
                // The name is settled first because the unknown-key message below reads it as a
                // string.
                if (!c.is_object() || !c.contains("name") || !c["name"].is_string())
                    return "every clip needs a name";
                for (auto it = c.begin(); it != c.end(); ++it)
                    if (it.key() != "name" && it.key() != "keys" && it.key() != "events" &&
                        it.key() != "relative")
                        return "clip " + c["name"].get<std::string>() + ": unknown key " + it.key();
                // Keys and events may both be left out. Each key is checked for having four
                // entries, time and position, not for the kind of those entries.
                if (c.contains("keys")) {
                    if (!c["keys"].is_array()) return "clip keys want [t, x, y, z] entries";
                    for (const auto& k : c["keys"])
                        if (!k.is_array() || k.size() != 4)
                            return "clip keys want [t, x, y, z] entries";
                }
                if (c.contains("events")) {
                    if (!c["events"].is_array()) return "clip events want a list";
                    for (const auto& e : c["events"])
                        if (!e.is_object() || !e.contains("time") || !e["time"].is_number())
                            return "every clip event needs a time";
                }
            }
            return "";
        case FieldKind::Calls:
            // The calls themselves are not looked into; this asks just for a list with something
            // in it.
            if (!v.is_array() || v.empty()) return want("a list of calls");
            return "";
    }
    return "";
}

// On failure err holds the reason and c may be partly filled, so callers use c only when this
// returns true.
bool read_collider(const Json& j, bool trigger, ColliderData& c, std::string& err) {
    c.trigger = trigger;
    if (!j.is_object()) {
        err = "a collider wants an object such as {\"box\": [w, h, d]}";
        return false;
    }
    // Json keeps an object's keys sorted, so the order in the file has no effect. If two kinds are
    // given the later name wins: box and sphere together make a sphere. An empty object passes and
    // leaves the default box of 1 by 1 by 1.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "box") {
            c.kind = "box";
            if (!read_vec3(*it, c.size)) {
                err = "box wants [w, h, d]";
                return false;
            }
        } else if (k == "sphere") {
            c.kind = "sphere";
            if (!is_float(*it)) {
                err = "sphere wants a radius";
                return false;
            }
            c.radius = it->get<float>();
        } else if (k == "capsule") {
            c.kind = "capsule";
            if (!is_floats(*it, 2)) {
                err = "capsule wants [radius, height]";
                return false;
            }
            c.radius = (*it)[0].get<float>();
            c.height = (*it)[1].get<float>();
        } else if (k == "center") {
            // Goes with any kind of collider, so it does not touch kind.
            if (!read_vec3(*it, c.center)) {
                err = "center wants [x, y, z]";
                return false;
            }
        } else {
            err = "unknown collider key " + k;
            return false;
        }
    }
    return true;
}

// Like read_collider, it may leave s half filled when it returns false; read_node discards it
// then.
bool read_shape(const Json& j, ShapeData& s, std::string& err) {
    if (!j.is_object()) {
        err = "shape wants an object";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = *it;
        bool ok = true;
        if (k == "box" || k == "plane") {
            s.mesh = k;
            // A plane may leave out its thickness: [10, 20] becomes {10, 0, 20}. Any other list
            // goes to read_vec3, so a plane with three numbers is taken too.
            if (k == "plane" && is_floats(v, 2))
                s.size = {v[0].get<float>(), 0, v[1].get<float>()};
            else
                ok = read_vec3(v, s.size);
        } else if (k == "cylinder" || k == "cone") {
            s.mesh = k;
            // The numbers are diameter, height and an optional top. [2, 5] is stored as {2, 5, 0}
            // and [2, 5, 1] as {2, 5, 1}.
            ok = is_floats(v, 2, 3);
            if (ok)
                s.size = {v[0].get<float>(), v[1].get<float>(),
                          v.size() == 3 ? v[2].get<float>() : 0};
        } else if (k == "sphere") {
            s.mesh = k;
            ok = is_float(v);
            // One number fills all three axes.
            if (ok) s.size = {v.get<float>(), v.get<float>(), v.get<float>()};
        } else if (k == "model") {
            // A model leaves mesh alone, so a shape may carry both; the check after the loop wants
            // at least one.
            ok = is_path(v);
            if (ok) s.model = v.get<std::string>();
        } else if (k == "color") {
            ok = read_color(v, s.color);
        } else if (k == "emission") {
            ok = read_color(v, s.emission);
        } else if (k == "texture") {
            // The pattern's name is not compared with the known ones here.
            ok = v.is_string();
            if (ok) s.texture = v.get<std::string>();
        } else if (k == "texture_scale") {
            ok = is_floats(v, 2);
            if (ok) s.texture_scale = {v[0].get<float>(), v[1].get<float>()};
        } else if (k == "unlit") {
            ok = v.is_boolean();
            if (ok) s.unlit = v.get<bool>();
        } else if (k == "shadows") {
            ok = v.is_boolean();
            if (ok) s.cast_shadows = v.get<bool>();
        } else {
            err = "unknown shape key " + k;
            return false;
        }
        // The branches above just clear ok, so each key gets the same message from one place.
        if (!ok) {
            err = "shape key " + k + " has a value of the wrong kind";
            return false;
        }
    }
    // Catches a shape that has, say, just a color: its keys are all valid but there is nothing to
    // draw.
    if (s.mesh.empty() && s.model.empty()) {
        err = "shape names no mesh (box, cylinder, cone, sphere, plane) and no model";
        return false;
    }
    return true;
}

// An unknown component, or one whose fields are no object, is reported and left out. A component
// with a faulty field is reported and kept, so the rest of its fields are still checked in the
// same pass.
void read_components(const Json& j, Node& n, const std::string& path, const Ctx& ctx) {
    if (!j.is_object()) {
        ctx.fault(path, "components want an object of component names");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const ComponentSchema* schema = component_schema(it.key());
        if (!schema) {
            ctx.fault(path, "unknown component " + it.key());
            continue;
        }
        if (!it->is_object()) {
            ctx.fault(path, it.key() + ": fields want an object");
            continue;
        }
        for (auto f = it->begin(); f != it->end(); ++f) {
            // Every component may have "enabled", so it needs no place in the schemas. If its
            // value is not a boolean, it goes through the schema like any other field.
            if (f.key() == "enabled" && f->is_boolean()) continue;
            const FieldSchema* fs = field_schema(*schema, f.key());
            if (!fs) {
                ctx.fault(path, it.key() + ": unknown field " + f.key());
                continue;
            }
            std::string err = check_field(*fs, *f);
            if (!err.empty()) ctx.fault(path, it.key() + ": " + err);
        }
        // A separate pass over the schema, since the loop above sees just the fields that are
        // present.
        for (const auto& fs : schema->fields)
            if (fs.required && !it->contains(fs.name))
                ctx.fault(path, it.key() + ": field " + fs.name + " is missing");
        // The fields are copied as written and read later by the makers. Components arrive in
        // alphabetical order, because Json sorts its keys, and not in the order of the file.
        n.components.push_back({it.key(), *it});
    }
}

// Calls itself for each child. A fault is noted and reading goes on, so one pass reports as much
// as it can; the node returned may therefore be incomplete or unnamed.
Node read_node(const Json& j, const std::string& parent_path, const Ctx& ctx) {
    Node n;
    if (!j.is_object()) {
        ctx.fault(parent_path, "an object wants {\"name\": ...}, found " + kind_name(j));
        return n;
    }
    if (!j.contains("name") || !is_path(j["name"])) {
        ctx.fault(parent_path, "an object has no name");
    } else {
        n.name = j["name"].get<std::string>();
        // find_node splits paths at '/', so a name holding one could not be reached by a path.
        if (n.name.find('/') != std::string::npos)
            ctx.fault(parent_path, "object name " + n.name + " holds a '/'");
    }
    // The name is read ahead of the loop because the sorted keys "active" and "children" come
    // before "name", and their faults need the full path. Parent "City" and name "Stop1" give
    // "City/Stop1"; a root has no parent path and starts with its own name.
    const std::string path = parent_path.empty() ? n.name : parent_path + "/" + n.name;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = *it;
        std::string err;
        // Already read above; the empty branch keeps it from being reported as an unknown key.
        if (k == "name") {
        } else if (k == "tag") {
            if (!v.is_string())
                ctx.fault(path, "tag wants a string");
            else if (!known_tag(v.get<std::string>()))
                ctx.fault(path, "unknown tag \"" + v.get<std::string>() + "\"");
            else
                n.tag = v.get<std::string>();
        } else if (k == "active") {
            if (v.is_boolean())
                n.active = v.get<bool>();
            else
                ctx.fault(path, "active wants true or false");
        } else if (k == "pos" || k == "rot" || k == "scale") {
            // Picks the field to fill. A bad value leaves it at its default: zero, or 1 on each
            // axis for scale.
            Vec3& out = k == "pos" ? n.position : k == "rot" ? n.euler : n.scale;
            if (!read_vec3(v, out)) ctx.fault(path, k + " wants [x, y, z]");
        } else if (k == "shape") {
            // Read into a local, so a faulty shape leaves n.shape unset rather than half filled.
            ShapeData s;
            if (read_shape(v, s, err))
                n.shape = s;
            else
                ctx.fault(path, err);
        } else if (k == "solid" || k == "trigger") {
            // One collider may be written without a list. Both forms become a list here, so
            // {"box": [1, 2, 1]} and [{"box": [1, 2, 1]}] read the same.
            std::vector<Json> list;
            if (v.is_array())
                list.assign(v.begin(), v.end());
            else
                list.push_back(v);
            for (const auto& e : list) {
                ColliderData c;
                if (read_collider(e, k == "trigger", c, err))
                    n.colliders.push_back(c);
                else
                    ctx.fault(path, err);
            }
        } else if (k == "components") {
            read_components(v, n, path, ctx);
        } else if (k == "children") {
            if (!v.is_array()) {
                ctx.fault(path, "children want a list");
                continue;
            }
            // Names must differ among the children of one parent, because a path lookup takes the
            // first match. The same name under another parent is fine, and unnamed children are
            // skipped as they are already reported.
            std::set<std::string> names;
            for (const auto& c : v) {
                n.children.push_back(read_node(c, path, ctx));
                const std::string& name = n.children.back().name;
                if (!name.empty() && !names.insert(name).second)
                    ctx.fault(path, "two children are named " + name);
            }
        } else {
            ctx.fault(path, "unknown key " + k);
        }
    }
    return n;
}

// The "#" in front of the template's name marks its faults as a template's: an object Body in
// template Coin is reported as "#Coin/Body".
std::vector<std::pair<std::string, Node>> read_templates(const Json& j, const Ctx& ctx) {
    std::vector<std::pair<std::string, Node>> out;
    if (!j.is_object()) {
        ctx.fault("", "templates want an object of named objects");
        return out;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        out.emplace_back(it.key(), read_node(*it, "#" + it.key(), ctx));
    return out;
}

// Reads the text into a document as the library's own reader does, keeping track of where it is:
// the level the file says it is (its "career" or "parking" index comes first), and the names of
// the objects it is inside. A fault of the text itself (bad JSON, a number past a double) then
// names the level and the object, as every other fault does.
class TrackingReader {
  public:
    // The false switches off exceptions for parse errors in the library's builder; errors are
    // reported by parse_error's return value instead.
    explicit TrackingReader(Json& out) : dom_(out, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) {
        // The library sends negative integers here and the others to number_unsigned. A negative
        // index is turned away by top_level_index.
        top_level_index(v);
        return dom_.number_integer(v);
    }
    bool number_unsigned(Json::number_unsigned_t v) {
        // Compared before the cast, because a very large unsigned value could turn negative as a
        // signed one.
        if (v <= static_cast<Json::number_unsigned_t>(std::numeric_limits<int>::max()))
            top_level_index(static_cast<Json::number_integer_t>(v));
        return dom_.number_unsigned(v);
    }
    bool number_float(Json::number_float_t v, const std::string& text) {
        return dom_.number_float(v, text);
    }
    bool string(std::string& v) {
        // Counts when the string is the value of "name" directly in an object. A string in a list
        // has the list's frame on top, whose object flag is false.
        if (!frames_.empty() && frames_.back().object && frames_.back().key == "name")
            frames_.back().name = v;
        return dom_.string(v);
    }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) {
        // Every start pushes a frame and every end pops one, so the last frame is the innermost
        // object or list.
        frames_.push_back({true, {}, {}});
        return dom_.start_object(n);
    }
    bool key(std::string& k) {
        // Keys occur inside objects alone, so the last frame is that object's and exists.
        frames_.back().key = k;
        return dom_.key(k);
    }
    bool end_object() {
        frames_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        frames_.push_back({false, {}, {}});
        return dom_.start_array(n);
    }
    bool end_array() {
        frames_.pop_back();
        return dom_.end_array();
    }
    // A template because the library passes different exception types, for bad syntax and for
    // numbers out of range. Returning false ends the parse. The object path is taken now, while
    // the frames still show where the reader stands.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        error_position = position;
        error_token = token;
        error_what = e.what();
        error_object = object_path();
        return false;
    }

    // Stays empty if the error comes before the index was read; parse_json then names the file.
    std::optional<std::pair<Mode, int>> level;
    std::size_t error_position = 0;
    std::string error_token, error_what, error_object;

  private:
    struct Frame {
        bool object;
        std::string key;   // the key whose value is being read
        std::string name;  // the object's "name", once read
    };

    void top_level_index(Json::number_integer_t v) {
        // One frame means the reader is directly in the file's outer object, so a "career" key
        // deeper down is ignored. The first index found is kept. For {"career": 3, ...} the level
        // becomes career 3.
        if (frames_.size() != 1 || level) return;
        const std::string& k = frames_.front().key;
        if ((k == "career" || k == "parking") && v >= 0 && v <= std::numeric_limits<int>::max())
            level = {k == "career" ? Mode::Career : Mode::Parking, static_cast<int>(v)};
    }

    // The names of the objects the reader is inside, as the loader writes an object's path; the
    // part of the file (record, objectives, ...) when it is in no named object.
    std::string object_path() const {
        // Lists, and objects whose name has not been read yet, have an empty name and are skipped.
        // Frames of the file, a root "City", its children list and a child "Stop1" give
        // "City/Stop1".
        std::string path;
        for (const auto& f : frames_) {
            if (f.name.empty()) continue;
            if (!path.empty()) path += '/';
            path += f.name;
        }
        // With no named object around it, the fault is placed by the outer key, such as
        // "objectives".
        if (path.empty() && !frames_.empty()) path = frames_.front().key;
        return path;
    }

    // Does the real building of the document; the class around it just watches the events go by.
    // It belongs to the library's detail namespace, so a library update may change it.
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::vector<Frame> frames_;
};

// Line and column (from 1) of the byte at `offset` (from 0) of the text.
std::string line_and_column(std::string_view text, std::size_t offset) {
    // An error at the end of the text may lie past the last byte; it is then placed at the end.
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Returns true just when out holds an object, so the parsers can look up keys without testing for
// one.
bool parse_json(std::string_view text, const std::string& file, Faults& faults, Json& out) {
    TrackingReader reader(out);
    if (!Json::sax_parse(text.begin(), text.end(), &reader)) {
        // Uses the level's label if its index was read before the error, else the file's name.
        const std::string where =
            reader.level ? level_label(reader.level->first, reader.level->second) : file;
        // The reader stands just past the token it could not take.
        const std::size_t token_start =
            reader.error_position - std::min(reader.error_position, reader.error_token.size());
        // An error at position 50 with a token of 5 characters is shown at offset 45. The min in
        // the subtraction keeps the unsigned result from wrapping when the token is longer than
        // the position.
        const std::string at = line_and_column(text, token_start);
        // Told apart by the wording of the library's message. Should that change, the fault is
        // still reported, as invalid JSON with the library's own text.
        const bool overflow = reader.error_what.find("number overflow") != std::string::npos;
        faults.add(where, reader.error_object,
                   overflow ? "the number " + reader.error_token + " at " + at +
                                  " is past the range of a number"
                            : "not valid JSON: " + reader.error_what);
        // Drops the part that was built before the error.
        out = Json();
        return false;
    }
    if (!out.is_object()) {
        faults.add(file, "", "the file wants a JSON object");
        return false;
    }
    return true;
}

// Turns a name into its position in the list, with case respected: "night" in {"Evening",
// "Morning", "night"} is 2. Anything else, a number included, gives -1.
int read_enum(const Json& v, const std::vector<std::string>& names) {
    if (!v.is_string()) return -1;
    auto it = std::find(names.begin(), names.end(), v.get<std::string>());
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

void read_record(const Json& j, RecordData& r, const Ctx& ctx) {
    if (!j.is_object()) {
        ctx.fault("record", "the record wants an object");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = *it;
        // These two helpers write to out just when the value has the right kind, so a bad one is
        // reported and the default kept.
        auto flag = [&](bool& out) {
            if (v.is_boolean())
                out = v.get<bool>();
            else
                ctx.fault("record", k + " wants true or false");
        };
        auto object = [&](std::string& out) {
            if (is_path(v))
                out = v.get<std::string>();
            else
                ctx.fault("record", k + " wants an object path");
        };
        if (k == "maxTime") {
            // Zero is refused along with negative times; the comparison is reached for numbers
            // alone.
            if (is_float(v) && v.get<double>() > 0)
                r.maxTime = v.get<float>();
            else
                ctx.fault("record", "maxTime wants a number of seconds above 0");
        } else if (k == "MissionStatement") {
            if (v.is_string())
                r.MissionStatement = v.get<std::string>();
            else
                ctx.fault("record", "MissionStatement wants a string");
        } else if (k == "weather") {
            // The order of these names sets the number stored, and build_level casts that number
            // to the game's enum. Reordering them would change the weather of each level.
            r.weather = read_enum(v, {"rainy", "simple"});
            if (r.weather < 0) ctx.fault("record", "weather wants \"rainy\" or \"simple\"");
        } else if (k == "timenow") {
            r.timenow = read_enum(v, {"Evening", "Morning", "night"});
            if (r.timenow < 0)
                ctx.fault("record", "timenow wants \"Evening\", \"Morning\" or \"night\"");
        } else if (k == "opendoorPanle") {
            flag(r.opendoorPanle);
        } else if (k == "Driver") {
            flag(r.Driver);
        } else if (k == "dropOnly") {
            flag(r.dropOnly);
        } else if (k == "destination") {
            flag(r.destination);
        } else if (k == "BusSpawnPosition") {
            object(r.BusSpawnPosition);
        } else if (k == "SecCameraPosition") {
            object(r.SecCameraPosition);
        } else if (k == "FinishCameraPosition") {
            object(r.FinishCameraPosition);
        } else if (k == "CharacterPos") {
            object(r.CharacterPos);
        } else {
            ctx.fault("record", "unknown field " + k);
        }
    }
    // Asks for the key as well, so that a maxTime already reported as wrong is not also called
    // missing.
    if (r.maxTime <= 0 && !j.contains("maxTime")) ctx.fault("record", "maxTime is missing");
    // The one path a record must have. The other three may stay empty, which build_level turns
    // into empty references.
    if (r.BusSpawnPosition.empty()) ctx.fault("record", "BusSpawnPosition is missing");
}

// Each entry is an object with one action key and, if wanted, a note. Entries with faults are
// still added as long as they are objects.
void read_objectives(const Json& j, std::vector<Objective>& out, const Ctx& ctx) {
    if (!j.is_array()) {
        ctx.fault("objectives", "objectives want a list");
        return;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& o = j[i];
        // Counted from 1, as a person would count the steps in the file.
        const std::string at = "objective " + std::to_string(i + 1);
        if (!o.is_object()) {
            ctx.fault(at, "wants an object such as {\"drive\": \"Stop1\"}");
            continue;
        }
        Objective ob;
        // Counts the keys other than note, unknown ones included. {"drive": "Stop1", "wait": 2}
        // counts 2 and {"note": "x"} counts 0, and both are reported after the loop.
        int kinds = 0;
        for (auto it = o.begin(); it != o.end(); ++it) {
            const std::string& k = it.key();
            if (k == "note") {
                if (it->is_string()) ob.note = it->get<std::string>();
                // A note is no action, so it skips the count.
                continue;
            }
            ++kinds;
            if (k == "drive" || k == "walk" || k == "press") {
                ob.kind = k == "drive"  ? Objective::Kind::Drive
                          : k == "walk" ? Objective::Kind::Walk
                                        : Objective::Kind::Press;
                if (is_path(*it))
                    ob.target = it->get<std::string>();
                else
                    ctx.fault(at, k + " wants a name");
            } else if (k == "wait") {
                ob.kind = Objective::Kind::Wait;
                // Zero is allowed, for a step that does not wait at all.
                if (it->is_number() && it->get<double>() >= 0)
                    ob.seconds = it->get<double>();
                else
                    ctx.fault(at, "wait wants seconds");
            } else {
                ctx.fault(at, "unknown key " + k);
            }
        }
        if (kinds != 1) ctx.fault(at, "wants exactly one of drive, walk, press, wait");
        out.push_back(ob);
    }
}

}  // namespace

// The same wording serves the loader's faults and the builder's, so a level has one name
// throughout the log.
std::string level_label(Mode mode, int index) {
    switch (mode) {
        case Mode::Career:
            return "career level " + std::to_string(index);
        case Mode::Parking:
            return "parking level " + std::to_string(index);
        case Mode::Free:
            return "free mode";
    }
    return "level";
}

// Walks down from root one name at a time. The path does not include the root's own name, and an
// empty path gives the root itself. The pointer leads into the tree, so it holds only while that
// tree lives unchanged.
const Node* find_node(const Node& root, std::string_view path) {
    const Node* at = &root;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // Cuts the first part off: "Stops/Stop1" gives the part "Stops" and leaves "Stop1", after
        // which the path is empty and the loop ends.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Skips what a leading, trailing or doubled slash leaves behind, so "/Stops//Stop1" finds
        // the same node.
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (const auto& c : at->children)
            if (c.name == part) {
                next = &c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

// Returns what could be read even when there are faults; after a text error that is just the
// file's name and the defaults.
LevelData parse_level(std::string_view text, const std::string& file, Faults& faults) {
    LevelData l;
    l.file = file;
    Json j;
    if (!parse_json(text, file, faults, j)) return l;
    // Stands in until the mode is known, after which faults carry the level's label.
    std::string where = file;
    int modes = 0;
    for (const char* m : {"career", "parking", "free"}) {
        if (!j.contains(m)) continue;
        // Several modes are counted, not refused on the spot; the last one found in this list's
        // order stays set, and the check after the loop reports the clash.
        ++modes;
        l.mode = std::string(m) == "career"    ? Mode::Career
                 : std::string(m) == "parking" ? Mode::Parking
                                               : Mode::Free;
        // Free mode has no index, so the value of its key is not looked at.
        if (l.mode != Mode::Free) {
            if (j[m].is_number_integer())
                l.index = j[m].get<int>();
            else
                faults.add(file, "", std::string(m) + " wants the level's index");
        }
        where = level_label(l.mode, l.index);
    }
    Ctx ctx{faults, where};
    if (modes != 1) ctx.fault("", "the file must say one of career, parking or free");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        // Handled before this loop, since the label had to be known for the faults reported in it.
        if (k == "career" || k == "parking" || k == "free") continue;
        if (k == "idea") {
            if (it->is_string()) l.idea = it->get<std::string>();
        } else if (k == "environment") {
            if (it->is_string() && (*it == "city" || *it == "parking"))
                l.environment = it->get<std::string>();
            else
                ctx.fault("", "environment wants \"city\" or \"parking\"");
        } else if (k == "record") {
            read_record(*it, l.record, ctx);
        } else if (k == "objectives") {
            read_objectives(*it, l.objectives, ctx);
        } else if (k == "differentpos") {
            if (!it->is_array()) {
                ctx.fault("", "differentpos wants a list of object paths");
                continue;
            }
            for (const auto& p : *it)
                if (is_path(p))
                    l.differentpos.push_back(p.get<std::string>());
                else
                    ctx.fault("", "differentpos wants a list of object paths");
        } else if (k == "templates") {
            l.templates = read_templates(*it, ctx);
        } else if (k == "root") {
            // The empty parent path makes the object paths in faults begin with the root's own
            // name.
            l.root = read_node(*it, "", ctx);
        } else {
            ctx.fault("", "unknown key " + k);
        }
    }
    if (!j.contains("root")) ctx.fault("", "the file has no root object");
    // Free mode is played without a mission record, so it may leave this out.
    if (l.mode != Mode::Free && !j.contains("record")) ctx.fault("", "the file has no record");
    return l;
}

// Worlds have no mode or index, so their faults are filed under the file's name.
WorldData parse_world(std::string_view text, const std::string& file, Faults& faults) {
    WorldData w;
    w.file = file;
    Json j;
    if (!parse_json(text, file, faults, j)) return w;
    Ctx ctx{faults, file};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "world") {
            if (is_path(*it)) w.name = it->get<std::string>();
        } else if (k == "templates") {
            w.templates = read_templates(*it, ctx);
        } else if (k == "root") {
            w.root = read_node(*it, "", ctx);
        } else if (k != "idea") {
            // An "idea" is allowed in a world file, but WorldData has no place for it and it is
            // passed over.
            ctx.fault("", "unknown key " + k);
        }
    }
    if (w.name.empty()) ctx.fault("", "the file names no world");
    // The file gives the name twice, as "world" and on the root object, and both must agree.
    if (w.root.name != w.name) ctx.fault("", "the root object must be named " + w.name);
    return w;
}

std::vector<std::pair<std::string, Node>> parse_templates(std::string_view text,
                                                          const std::string& file, Faults& faults) {
    Json j;
    if (!parse_json(text, file, faults, j)) return {};
    Ctx ctx{faults, file};
    // Tested before the const-free lookup below, which would add a null entry for an absent key.
    // Other keys in the file are not looked at.
    if (!j.contains("templates")) {
        ctx.fault("", "the file has no templates");
        return {};
    }
    return read_templates(j["templates"], ctx);
}

}  // namespace content::levels
