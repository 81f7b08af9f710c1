package cvuic.extensions;

extern class Model3D extends flash.display.DisplayObjectContainer {
	var scale:Float;
	var animatorCount:Int;

	function new();
	function load(path:String, ?animations:Array<String>):Void;
	function addChildNode(child:Model3D):Void;
	function setTechnique(name:String):Void;
}
