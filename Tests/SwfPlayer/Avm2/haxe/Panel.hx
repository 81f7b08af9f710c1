import boot.Natives;
import flash.events.Event;
import flash.events.EventDispatcher;

/** Stands in for a menu's root: the host calls it, and it calls the host. **/
class Panel extends EventDispatcher {
	final rows:Array<Row> = [];
	var presses = 0;

	public function new() {
		super();
		for (id in 0...2)
			rows.push(new Row(this, id));
		addEventListener("press", _ -> presses++);
	}

	public function press():Int {
		dispatchEvent(new Event("press"));
		return presses;
	}

	public function ask(question:String):String return question + Natives.call.CBAnswer(20, 22);

	public function replaced():String return "script";

	public function makeGarbage():Void {
		for (_ in 0...500) {
			final ring:Array<Dynamic> = [];
			ring.push(ring);
			ring.push(() -> ring);
		}
	}

	public function recurse(n:Int):Int return recurse(n + 1) + recurse(n + 2);

	public function spin():Void while (presses >= 0) {}

	public function growText():Void {
		var text = "x";
		while (true)
			text += text;
	}

	public function outOfRange():String {
		final a = [1];
		a[2000000000] = 1;
		return a.length + " " + (a[5] : Null<Int>);
	}
}

class Row {
	final id:Int;

	public function new(panel:Panel, id:Int) {
		this.id = id;
		panel.addEventListener("press", onPress, false, id);
	}

	function onPress(event:Event):Void trace(event.type + id);
}
