#pragma once

// The kind of class a create or edit form works on.
// 0 is a form that has not been told its kind yet.
enum EnClassType : int {
    EnClassTypeNone = 0,
    EnClassTypeKeTang = 1,
    EnClassTypePublicClass = 2,
};
