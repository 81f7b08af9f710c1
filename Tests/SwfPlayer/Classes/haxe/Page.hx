/** A movie for a loader. **/
class Page extends flash.display.MovieClip {
	public var car:String;

	public function new() {
		super();
		car = loaderInfo.parameters.car;
	}
}
