/*
 * Declares an adapter through which the logic's ListView calls drive a QListWidget held by
 * pointer.
 */
#pragma once
#include "model/MainView.h"

class QListWidget;

namespace kt4411r {

// A QListWidget seen as the logic's list box.
class QtListView : public ListView {
public:
    // The window first builds these with null and assigns real ones once its lists exist.
    explicit QtListView(QListWidget* list) : list_(list) {}
    void Clear() override;
    void AddItem(const std::string& text) override;
    int Count() const override;
    std::string Line(int index) const override;
    void SetLine(int index, const std::string& text) override;
    int Selected() const override;
    void SetSelected(int index) override;

private:
    QListWidget* list_;
};

}  // namespace kt4411r
