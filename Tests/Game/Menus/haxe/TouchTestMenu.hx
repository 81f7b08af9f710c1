import boot.Natives;
import flash.events.MouseEvent;

/** Reports every press and release, by pointer, and every click. **/
class TouchTestMenu extends TestMenu {
	public function new() {
		super();
		addEventListener(MouseEvent.MOUSE_DOWN, _ -> Natives.call.CBTestTouch("down"));
		addEventListener(MouseEvent.MOUSE_UP, _ -> Natives.call.CBTestTouch("up"));
	}

	override function press():Void Natives.call.CBTestTouch("click");
}
