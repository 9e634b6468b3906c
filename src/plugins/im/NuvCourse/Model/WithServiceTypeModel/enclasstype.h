#pragma once

// The kind of class a create or edit form works on.
enum EnClassType : int {
    EnClassTypeKeTang = 1,
    EnClassTypePublicClass = 2,
};
