#pragma once

class CreateClassBottomButtonGroup;
class CreateClassServiceModel;
class LoadingViewBase;
class QObject;
class ServiceBase;

// What the lesson and public-class presenters wire alike between their model and their container.
namespace CreateClassFormWiring {

// The bar follows the model: the enable signal with the publish (15) or the cancel (16) value
// drives only that button, any other value nothing; the draft-visible signal shows the cancel
// button and switches the publish text. Ends with the context.
void followButtonStates(QObject *context, CreateClassServiceModel *model, CreateClassBottomButtonGroup *bar);

// The model's loading calls reach the view's overlay while the view lives.
void routeLoading(ServiceBase *model, LoadingViewBase *view);

} // namespace CreateClassFormWiring
