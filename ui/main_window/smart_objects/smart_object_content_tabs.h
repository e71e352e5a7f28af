#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace velmor {
class Document;
}

namespace velmor::ui {

class WindowServices;
struct DocumentSession;

// What the contents tabs need of the window's sessions beyond the window's
// services. Every hook must be set.
struct SmartObjectTabServices {
    std::function<DocumentSession*(std::int64_t)> session_with_id;
    std::function<std::vector<DocumentSession*>(std::int64_t)> open_child_sessions;
    std::function<void(DocumentSession&)> activate_session;
    // Opens the document as a new active session (title, path).
    std::function<void(Document, QString const&, QString const&)> add_session;
    std::function<bool(QString const&)> open_document_path;
    std::function<bool()> save_document_as;
    std::function<void(DocumentSession&)> set_session_saved;
    std::function<void()> refresh_tab_titles;
};

// A smart object's contents edited in a tab of their own: embedded contents
// decoded into a tab without a file whose Save writes them back into the
// parent, and linked contents opened as the linked file itself, whose Save
// writes the file and then renders the parent's layers from it.
class SmartObjectContentTabs {
public:
    SmartObjectContentTabs(WindowServices& window, SmartObjectTabServices services);

    // Layer > Smart Objects > Edit Contents on the active layer; one tab per
    // source, an open one is brought forward.
    void open_contents();
    // File > Save of a tab that edits embedded contents: writes them back
    // into the parent's source; true when applied (or saved as a copy).
    bool commit_child_session(DocumentSession& child);
    // After a linked file's own tab was saved: the parent's layers that show
    // it are rendered again from it.
    void refresh_linked_parent_after_save(DocumentSession& child);
    // After the parent took a new name: its tabs of embedded contents that
    // have no file of their own are named after it again.
    void follow_parent_name(DocumentSession const& parent);

    // What the window filled in for this family.
    SmartObjectTabServices const& services() const { return services_; }

private:
    // One undo step in the parent, listed in History although the contents'
    // tab, not the parent, is the active one.
    void push_parent_step(DocumentSession& parent, QString const& label);

    WindowServices& window_;
    SmartObjectTabServices services_;
};

} // namespace velmor::ui
